#pragma once

#include <optional>
#include <string_view>

namespace host {

// The VT100 line-drawing set as terminfo names it: each character by a letter
// ("q" the horizontal line, "l" the upper left corner...), which an entry's
// acsc maps to what its terminal shows in its alternate character set.

// The letter whose character stands for `character` (double lines by their
// single forms), or nothing where the set has none like it.
std::optional<char> LineDrawingLetter(char32_t character);

// The ASCII character that stands in for `letter` on a terminal without the set.
char LineDrawingStandIn(char letter);

// What the terminal sends for `letter` in its alternate set, by its acsc pairs.
std::optional<char> AlternateCharacter(std::string_view acsc, char letter);

}  // namespace host
