#pragma once

#include <string_view>

namespace board {

// The quit line of row 20: the prompt stands at columns 39 to 44.
inline constexpr std::string_view kQuitLine = "                                      <Q>uit";

}  // namespace board
