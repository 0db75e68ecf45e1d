#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "console/text.h"

namespace console {

// A numeric pattern: digit positions "#", one point, digit positions "#".
struct NumericPattern {
  static constexpr int kMaxWidth = 24;

  int integer_positions = 1;
  int fraction_positions = 1;

  int width() const { return integer_positions + 1 + fraction_positions; }
};

// At least one "#" on each side of the point and at most kMaxWidth characters;
// anything else is no pattern.
std::optional<NumericPattern> ParseNumericPattern(std::string_view pattern);

// Sign, a point, seven digits and "E+dd".
inline constexpr std::size_t kMaxFreeFormLength = 13;
// "%" and four positions too many, or "%" and "E+dd" after the field.
inline constexpr std::size_t kMaxPatternFormLength = NumericPattern::kMaxWidth + 5;

// The buffer-filling cores: they write the text into `out` and return its length.
// Every digit comes from the exact value the Single holds, rounded half away from
// zero. Infinity and NaN never reach them from the board; they give "INF" or "NAN"
// after the sign (after "%" in the pattern form) rather than a number.

// The free form: a sign character ("-", or a space for zero and positive values,
// negative zero included), then at most seven significant digits, fixed or with an
// exponent.
std::size_t FormatSingleInto(float value, std::span<char, kMaxFreeFormLength> out);
// The pattern form, with "%" in front when the value needs more positions. The
// pattern is one that ParseNumericPattern gave.
std::size_t FormatPatternInto(float value, NumericPattern pattern, std::span<char, kMaxPatternFormLength> out);

Text FormatSingle(float value);
// A pattern that ParseNumericPattern refuses is an illegal function call (error 5).
Text FormatPattern(float value, std::string_view pattern);

}  // namespace console
