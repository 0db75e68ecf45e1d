#pragma once

#include <array>
#include <cstdint>

namespace seqio {

// A double, or the news that the decimal lies beyond the largest one (a value just
// below it is far beyond a Single, whose rounding fails in turn).
struct DecimalDouble {
  double value;
  bool beyond_double;
};

namespace decimal {

// Every power of ten up to 10^22 is a double exactly.
inline constexpr std::array<double, 23> kExactPowersOfTen{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr int kLargestExactPower = 22;
inline constexpr std::uint64_t kLargestExactInteger = std::uint64_t{1} << 53;

// Any significand and exponent, through a correctly rounding conversion of text.
DecimalDouble ByText(std::uint64_t significand, int digit_count, int exponent);

}  // namespace decimal

// The double nearest to significand × 10^exponent, where the significand has
// `digit_count` digits and no leading zero. A value too small for a double is 0.
inline DecimalDouble DecimalToDouble(std::uint64_t significand, int digit_count, int exponent) {
  using namespace decimal;
  if (significand <= kLargestExactInteger && exponent >= -kLargestExactPower && exponent <= kLargestExactPower)
      [[likely]] {
    // Both operands exact, so the one rounding of the product or quotient is the only one.
    const auto value = static_cast<double>(significand);
    if (exponent >= 0) return {value * kExactPowersOfTen[static_cast<std::size_t>(exponent)], false};
    return {value / kExactPowersOfTen[static_cast<std::size_t>(-exponent)], false};
  }
  return ByText(significand, digit_count, exponent);
}

}  // namespace seqio
