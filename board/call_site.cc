#include "board/call_site.h"

#include <array>
#include <string_view>

namespace board {
namespace {

// The board procedure's source files, each a part of its own in the code locations,
// so sites on the same line of two files never share an address.
constexpr std::array<std::string_view, 3> kProcedureFiles = {"board_driver.cc", "quote_loading.cc", "draw_board.cc"};

}  // namespace

base::CodeLocation CallSiteAt(unsigned part, unsigned instance, CallerLine where) {
  const auto offset = static_cast<std::uint16_t>((part & 0x3) << 14 | (where.line & 0x7FF) << 3 | (instance & 0x7));
  return base::CodeLocation{base::kCodeSegment, offset};
}

unsigned PartOf(const char* file) {
  const std::string_view path(file);
  const std::string_view name = path.substr(path.find_last_of('/') + 1);
  for (unsigned part = 0; part < kProcedureFiles.size(); ++part) {
    if (name == kProcedureFiles[part]) return part + 1;
  }
  return 0;
}

}  // namespace board
