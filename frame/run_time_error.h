#pragma once

#include <cstdint>

namespace frame {

// Where in the board procedure the failing service was called: the fatal report's
// only place information, since the program carries no line numbers.
struct CodeLocation {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
  friend bool operator==(const CodeLocation&, const CodeLocation&) = default;
};

// The one way a failure travels: thrown by RaiseRunTimeError, caught only by the
// program's entry, which writes the report and runs the end sequence.
struct RunTimeError {
  int number;
  CodeLocation location;
};

// Thrown by EndProgram for the orderly end; caught at the same place.
struct ProgramEnd {};

// Does not return. The code location is the call site the board procedure last named.
[[noreturn]] void RaiseRunTimeError(int number);

// Does not return: ends the program the orderly way.
[[noreturn]] void EndProgram();

// The caller's source line, taken as a default argument so that it names the
// call site (std::source_location is not available with every compiler we build with).
struct CallerLine {
  static constexpr CallerLine current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
    return CallerLine{file, line};
  }
  const char* file = "";
  unsigned line = 0;
};

// The procedure level. The board procedure names each call into a service before it
// makes it, so a failure deep inside the service reports the board's call. Each call
// site gets its own pair: `part` tells the procedure's source files apart (0 to 3),
// `instance` the runs of one site (0 to 7, such as one series of six), and the
// line the sites of one file (below 2048).
CodeLocation CallSiteAt(unsigned part = 0, unsigned instance = 0, CallerLine where = CallerLine::current());
void EnterCall(CodeLocation site);
CodeLocation CurrentCallSite();

}  // namespace frame
