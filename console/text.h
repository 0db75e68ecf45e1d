#pragma once

#include <string>
#include <string_view>

namespace console {

// A counted string of 8-bit character codes, shown with code page 437.
using Text = std::string;

// `count` copies of the character `code`; error 5 for a code outside 0-255 or a
// negative count.
Text RepeatChar(int count, int code);

// Same length and same byte at every position: case and trailing spaces count.
bool TextEquals(std::string_view a, std::string_view b);

}  // namespace console
