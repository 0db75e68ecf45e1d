#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/code_location.h"

namespace board {

// The board procedure's source files, each a part of its own in the code locations,
// so that sites on the same line of two files never share an address.
inline constexpr std::array<std::string_view, 3> kProcedureFiles{"board/board_driver.cc", "board/quote_loading.cc",
                                                                 "board/draw_board.cc"};

// The part (1 to 3) of the procedure that the source file at `path` is; 0 for a
// file outside the procedure.
constexpr unsigned PartOf(std::string_view path) {
  for (unsigned part = 0; part < kProcedureFiles.size(); ++part) {
    const std::string_view file = kProcedureFiles[part];
    if (path == file || (path.ends_with(file) && path[path.size() - file.size() - 1] == '/')) return part + 1;
  }
  return 0;
}

// A call site's own code location: the part tells the files apart, the line (below
// 2048) the sites of one file, and the instance (0 to 7) the runs of one site, such
// as one series of six.
constexpr base::CodeLocation CallSiteLocation(unsigned part, unsigned line, unsigned instance) {
  const auto offset = static_cast<std::uint16_t>((part & 0x3) << 14 | (line & 0x7FF) << 3 | (instance & 0x7));
  return base::CodeLocation{base::kCodeSegment, offset};
}

// The caller's line, taken as a default argument so that it names the call site
// (std::source_location is not available with every compiler we build with).
struct CallerLine {
  static constexpr CallerLine current(unsigned line = __builtin_LINE()) { return CallerLine{line}; }
  unsigned line = 0;
};

}  // namespace board
