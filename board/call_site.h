#pragma once

#include "base/code_location.h"

namespace board {

// The caller's source line, taken as a default argument so that it names the
// call site (std::source_location is not available with every compiler we build with).
struct CallerLine {
  static constexpr CallerLine current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
    return CallerLine{file, line};
  }
  const char* file = "";
  unsigned line = 0;
};

// Each call site gets its own pair: `part` tells the procedure's source files apart
// (0 to 3), `instance` the runs of one site (0 to 7, such as one series of six), and
// the line the sites of one file (below 2048).
base::CodeLocation CallSiteAt(unsigned part = 0, unsigned instance = 0, CallerLine where = CallerLine::current());

// The part of a source file of the procedure: 1 to 3, 0 for any other file.
unsigned PartOf(const char* file);

}  // namespace board
