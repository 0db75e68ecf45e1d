/*
 * Both functions leave by throwing; an error also copies the call site current at that moment.
 */
#include "base/run_time_error.h"

#include "base/procedure_level.h"

namespace base {

void RaiseRunTimeError(ErrorNumber error) { throw RunTimeError{NumberOf(error), CurrentCallSite()}; }

void EndProgram() { throw ProgramEnd{}; }

}  // namespace base
