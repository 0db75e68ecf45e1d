#include "seqio/decimal_value.h"

#include <charconv>
#include <system_error>

namespace seqio::decimal {
namespace {

// Decimal orders of magnitude beyond which the answer needs no arithmetic.
constexpr int kHighestDoubleOrder = 308;
constexpr int kLowestDoubleOrder = -325;  // below half the smallest denormal

}  // namespace

DecimalDouble ByText(std::uint64_t significand, int digit_count, int exponent) {
  if (significand == 0) return {0, false};
  const int order = digit_count - 1 + exponent;
  if (order > kHighestDoubleOrder) return {0, true};
  if (order < kLowestDoubleOrder) return {0, false};
  // Room for 20 digits, the "e" and a signed exponent of up to 11 characters.
  std::array<char, 32> text;
  char* const exponent_mark = std::to_chars(text.data(), text.data() + 20, significand).ptr;
  exponent_mark[0] = 'e';
  char* const end = std::to_chars(exponent_mark + 1, text.data() + text.size(), exponent).ptr;
  double value = 0;
  if (std::from_chars(text.data(), end, value).ec == std::errc::result_out_of_range) return {0, order > 0};
  return {value, false};
}

}  // namespace seqio::decimal
