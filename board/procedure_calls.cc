#include "board/procedure_calls.h"

#include <array>
#include <string_view>

namespace board {
namespace {

// The board procedure's source files, each a part of its own in the code locations,
// so sites on the same line of two files never share an address.
constexpr std::array<std::string_view, 3> kProcedureFiles = {"board_driver.cc", "quote_loading.cc", "draw_board.cc"};

unsigned PartOf(std::string_view file) {
  const std::string_view name = file.substr(file.find_last_of('/') + 1);
  for (unsigned part = 0; part < kProcedureFiles.size(); ++part) {
    if (name == kProcedureFiles[part]) return part + 1;
  }
  return 0;
}

}  // namespace

void ProcedureCalls::Enter(Here here) { frame::EnterCall(frame::CallSiteAt(PartOf(here.file), instance_, here)); }

}  // namespace board
