#pragma once

#include <string>
#include <string_view>

namespace host {

// A terminfo string with its numeric parameters filled in, by the rules of the
// terminfo parameter language (%p, %d, %i, %?...%t...%e...%;, the stack
// arithmetic, variables and constants). Padding marks ("$<5>") are left as they
// are. Done here rather than by the terminal library so that a capability set
// given in code needs no terminfo at all, and a colour change no library call.
std::string ExpandParameters(std::string_view capability, int first = 0, int second = 0);

}  // namespace host
