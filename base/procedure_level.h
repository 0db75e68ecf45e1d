#pragma once

#include "base/code_location.h"

namespace base {

namespace internal {
extern CodeLocation current_call_site;
}  // namespace internal

// The procedure level. The board procedure names each call into a service before it
// makes it, so a failure however deep inside the service reports the board's call.
inline void EnterCall(CodeLocation site) { internal::current_call_site = site; }
inline CodeLocation CurrentCallSite() { return internal::current_call_site; }

}  // namespace base
