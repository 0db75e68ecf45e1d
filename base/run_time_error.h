#pragma once

#include "base/code_location.h"
#include "base/error_number.h"

namespace base {

// The one way a failure travels: thrown by RaiseRunTimeError, caught only by the
// program's entry, which writes the report and runs the end sequence.
struct RunTimeError {
  int number;
  CodeLocation location;
};

// Thrown by EndProgram for the orderly end; caught at the same place.
struct ProgramEnd {};

// Does not return. The code location is the call site the board procedure last named.
[[noreturn]] void RaiseRunTimeError(ErrorNumber error);

// Does not return: ends the program the orderly way.
[[noreturn]] void EndProgram();

}  // namespace base
