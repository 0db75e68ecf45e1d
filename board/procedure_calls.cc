/*
 * Turns a caller's file and instance into the call site entered.
 */
#include "board/procedure_calls.h"

#include "base/procedure_level.h"

namespace board {

void ProcedureCalls::Enter(Here here) { base::EnterCall(CallSiteAt(PartOf(here.file), instance_, here)); }

}  // namespace board
