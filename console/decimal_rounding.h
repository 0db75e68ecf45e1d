#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "console/fixed_big_uint.h"

namespace console {

// A finite Single's magnitude as it is held: significand × 2^exponent.
struct BinaryMagnitude {
  std::uint32_t significand = 0;
  int exponent = 0;
};

// Infinity and NaN give their raw significand and exponent; callers keep them out.
BinaryMagnitude MagnitudeOf(float value);

// A rounded magnitude: digits × 10^exponent, where exponent is the power of ten of
// the last digit. No leading zeros; zero has no digits at all.
struct DecimalDigits {
  // One more than the widest exact scaled value, for a carry into a new digit.
  static constexpr int kCapacity = FixedBigUint::kMaxDecimalDigits + 1;

  std::array<char, kCapacity> digits{};
  int count = 0;
  int exponent = 0;

  std::string_view view() const { return {digits.data(), static_cast<std::size_t>(count)}; }
};

// The most decimal places and significant digits the number formats ask for.
inline constexpr int kMaxRoundingPlaces = 22;
inline constexpr int kMaxSignificantDigits = 22;

// Both round on the exact value: the first dropped digit, 5 or more, adds one unit
// to the last kept digit, so exact halves go away from zero.

// Rounds to `places` decimal places (0 to kMaxRoundingPlaces); exponent is -places.
DecimalDigits RoundToPlaces(BinaryMagnitude magnitude, int places);

// Rounds a magnitude other than zero to exactly `significant` digits (1 to
// kMaxSignificantDigits), trailing zeros included.
DecimalDigits RoundToSignificantDigits(BinaryMagnitude magnitude, int significant);

}  // namespace console
