#include "console/decimal_rounding.h"

#include <bit>
#include <cassert>

namespace console {
namespace {

constexpr int kSignificandBits = 23;
constexpr int kExponentBias = 127;
constexpr int kExponentMask = 0xFF;
constexpr std::uint32_t kFractionMask = (std::uint32_t{1} << kSignificandBits) - 1;

// floor(magnitude × 10^scale), exactly.
FixedBigUint ScaledFloor(BinaryMagnitude magnitude, int scale) {
  FixedBigUint scaled(magnitude.significand);
  if (scale > 0) scaled.MultiplyByPowerOfTen(scale);
  if (magnitude.exponent >= 0) {
    scaled.ShiftLeft(magnitude.exponent);
  } else {
    scaled.ShiftRight(-magnitude.exponent);
  }
  if (scale < 0) scaled.DivideByPowerOfTen(-scale);
  return scaled;
}

DecimalDigits DigitsOf(const FixedBigUint& number, int exponent) {
  DecimalDigits result;
  result.count = number.ToDecimalDigits(result.digits);
  result.exponent = exponent;
  return result;
}

// Drops the last digit, rounding the rest by it. A carry out of all nines gives a
// 1 in front: one digit more than was kept.
void RoundOffLastDigit(DecimalDigits& number) {
  const bool round_up = number.digits[static_cast<std::size_t>(number.count - 1)] >= '5';
  --number.count;
  ++number.exponent;
  if (!round_up) return;
  int i = number.count - 1;
  for (; i >= 0 && number.digits[static_cast<std::size_t>(i)] == '9'; --i) {
    number.digits[static_cast<std::size_t>(i)] = '0';
  }
  if (i >= 0) {
    ++number.digits[static_cast<std::size_t>(i)];
    return;
  }
  for (int j = number.count; j > 0; --j) {
    number.digits[static_cast<std::size_t>(j)] = number.digits[static_cast<std::size_t>(j - 1)];
  }
  number.digits[0] = '1';
  ++number.count;
}

// A first guess at floor(log10(magnitude)) from the binary exponent of its top
// bit; it may be one off either way, and the caller corrects it.
int EstimateDecimalExponent(BinaryMagnitude magnitude) {
  const int top_bit = magnitude.exponent + std::bit_width(magnitude.significand) - 1;
  // 1233 / 4096 is log10(2) to five places; >> on a negative value rounds down.
  return (top_bit * 1233) >> 12;
}

}  // namespace

BinaryMagnitude MagnitudeOf(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const int biased = static_cast<int>(bits >> kSignificandBits) & kExponentMask;
  const std::uint32_t fraction = bits & kFractionMask;
  // Subnormals have no hidden bit and the exponent of the smallest normals.
  if (biased == 0) return {fraction, 1 - kExponentBias - kSignificandBits};
  return {fraction | (std::uint32_t{1} << kSignificandBits), biased - kExponentBias - kSignificandBits};
}

DecimalDigits RoundToPlaces(BinaryMagnitude magnitude, int places) {
  assert(places >= 0 && places <= kMaxRoundingPlaces);
  DecimalDigits number = DigitsOf(ScaledFloor(magnitude, places + 1), -(places + 1));
  // Below half a unit no digit is left: zero.
  RoundOffLastDigit(number);
  return number;
}

DecimalDigits RoundToSignificantDigits(BinaryMagnitude magnitude, int significant) {
  assert(magnitude.significand != 0);
  assert(significant >= 1 && significant <= kMaxSignificantDigits);
  // The significant digits and the first dropped one.
  const int wanted = significant + 1;
  int scale = wanted - 1 - EstimateDecimalExponent(magnitude);
  DecimalDigits number = DigitsOf(ScaledFloor(magnitude, scale), -scale);
  if (number.count < wanted) {
    scale += wanted - number.count;
    number = DigitsOf(ScaledFloor(magnitude, scale), -scale);
  }
  // Dropping digits of a floor is the floor at a coarser scale.
  number.exponent += number.count - wanted;
  number.count = wanted;
  RoundOffLastDigit(number);
  if (number.count > significant) {
    --number.count;
    ++number.exponent;
  }
  return number;
}

}  // namespace console
