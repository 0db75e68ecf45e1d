#include "seqio/decimal_value.h"

#include <array>
#include <charconv>
#include <system_error>

namespace seqio {
namespace {

// Every power of ten up to 10^22 is a double exactly.
constexpr std::array<double, 23> kExactPowersOfTen{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestExactPower = 22;
constexpr std::uint64_t kLargestExactInteger = std::uint64_t{1} << 53;

// Decimal orders of magnitude beyond which the answer needs no arithmetic.
constexpr int kHighestDoubleOrder = 308;
constexpr int kLowestDoubleOrder = -325;  // below half the smallest denormal

// Both operands exact, so the one rounding of the product or quotient is the only one.
double ExactOperandsToDouble(std::uint64_t significand, int exponent) {
  const auto value = static_cast<double>(significand);
  if (exponent >= 0) return value * kExactPowersOfTen[static_cast<std::size_t>(exponent)];
  return value / kExactPowersOfTen[static_cast<std::size_t>(-exponent)];
}

std::optional<double> CorrectlyRoundedToDouble(std::uint64_t significand, int exponent, int order) {
  // Room for 20 digits, the "e" and a signed exponent of up to 11 characters.
  std::array<char, 32> text;
  char* const exponent_mark = std::to_chars(text.data(), text.data() + 20, significand).ptr;
  exponent_mark[0] = 'e';
  char* const end = std::to_chars(exponent_mark + 1, text.data() + text.size(), exponent).ptr;
  double value = 0;
  if (std::from_chars(text.data(), end, value).ec == std::errc::result_out_of_range) {
    if (order > 0) return std::nullopt;
    return 0.0;
  }
  return value;
}

}  // namespace

std::optional<double> DecimalToDouble(std::uint64_t significand, int digit_count, int exponent) {
  if (significand == 0) return 0.0;
  const int order = digit_count - 1 + exponent;
  if (order > kHighestDoubleOrder) return std::nullopt;
  if (order < kLowestDoubleOrder) return 0.0;
  if (significand <= kLargestExactInteger && exponent >= -kLargestExactPower && exponent <= kLargestExactPower)
      [[likely]] {
    return ExactOperandsToDouble(significand, exponent);
  }
  return CorrectlyRoundedToDouble(significand, exponent, order);
}

}  // namespace seqio
