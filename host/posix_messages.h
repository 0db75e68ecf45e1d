#pragma once

#include <string_view>

namespace host {

// Lines the program writes before it takes over any handle (its usage, its
// version, why it will not start), written out whole; a failed write is not
// reported.
void WriteToStandardOutput(std::string_view text);
void WriteToStandardError(std::string_view text);

}  // namespace host
