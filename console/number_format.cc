#include "console/number_format.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "base/run_time_error.h"
#include "console/decimal_rounding.h"

namespace console {
namespace {

constexpr int kFreeFormDigits = 7;
// The fixed free form reaches down to the seventh decimal and up to seven digits
// before the point.
constexpr int kFreeFormLowestPower = -7;
constexpr int kFreeFormMostIntegerDigits = 7;
// Up to this many missing positions the pattern form just puts "%" in front.
constexpr int kMostMissingPositionsWritten = 4;

// Appends to a caller's buffer that is known to be large enough.
class TextSink {
 public:
  explicit TextSink(std::span<char> out) : out_(out) {}

  void Put(char c) { out_[length_++] = c; }
  void Put(std::string_view text) {
    for (const char c : text) Put(c);
  }
  void PutRepeated(char c, int count) {
    for (int i = 0; i < count; ++i) Put(c);
  }
  std::size_t length() const { return length_; }

 private:
  std::span<char> out_;
  std::size_t length_ = 0;
};

bool IsNegative(float value) { return value < 0; }

// "E", the sign of the power and at least two digits of its magnitude.
void PutExponent(TextSink& sink, int power) {
  sink.Put('E');
  sink.Put(power < 0 ? '-' : '+');
  const int magnitude = std::abs(power);
  if (magnitude >= 100) sink.Put(static_cast<char>('0' + magnitude / 100));
  sink.Put(static_cast<char>('0' + magnitude / 10 % 10));
  sink.Put(static_cast<char>('0' + magnitude % 10));
}

void PutNonFinite(TextSink& sink, float value) { sink.Put(std::isnan(value) ? "NAN" : "INF"); }

// --- The free form ---

void DropTrailingZeros(DecimalDigits& number) {
  while (number.count > 1 && number.digits[static_cast<std::size_t>(number.count - 1)] == '0') {
    --number.count;
    ++number.exponent;
  }
}

// `integer_digits` is p, the number of digits before the point.
void PutFixedFreeForm(TextSink& sink, std::string_view digits, int integer_digits) {
  const int count = static_cast<int>(digits.size());
  if (integer_digits <= 0) {
    sink.Put('.');
    sink.PutRepeated('0', -integer_digits);
    sink.Put(digits);
  } else if (integer_digits < count) {
    sink.Put(digits.substr(0, static_cast<std::size_t>(integer_digits)));
    sink.Put('.');
    sink.Put(digits.substr(static_cast<std::size_t>(integer_digits)));
  } else {
    sink.Put(digits);
    sink.PutRepeated('0', integer_digits - count);
  }
}

void PutExponentFreeForm(TextSink& sink, std::string_view digits, int integer_digits) {
  sink.Put(digits[0]);
  if (digits.size() > 1) {
    sink.Put('.');
    sink.Put(digits.substr(1));
  }
  PutExponent(sink, integer_digits - 1);
}

void PutFreeFormMagnitude(TextSink& sink, float value) {
  DecimalDigits number = RoundToSignificantDigits(MagnitudeOf(value), kFreeFormDigits);
  DropTrailingZeros(number);
  const int integer_digits = number.count + number.exponent;
  if (number.exponent >= kFreeFormLowestPower && integer_digits <= kFreeFormMostIntegerDigits) {
    PutFixedFreeForm(sink, number.view(), integer_digits);
  } else {
    PutExponentFreeForm(sink, number.view(), integer_digits);
  }
}

// --- The pattern form ---

// A rounded magnitude split at the point. The fraction is `leading_zeros` zeros
// and then `fraction`, as many positions as the pattern has after the point.
struct PointSplit {
  std::string_view integer;
  int leading_zeros = 0;
  std::string_view fraction;
};

// `number` is rounded to `places` decimal places (its exponent is -places).
PointSplit SplitAtPoint(const DecimalDigits& number, int places) {
  const std::string_view digits = number.view();
  if (number.count <= places) return {{}, places - number.count, digits};
  const auto integer_length = static_cast<std::size_t>(number.count - places);
  return {digits.substr(0, integer_length), 0, digits.substr(integer_length)};
}

void PutPointAndFraction(TextSink& sink, const PointSplit& split) {
  sink.Put('.');
  sink.PutRepeated('0', split.leading_zeros);
  sink.Put(split.fraction);
}

// The value laid out in the pattern's own width: spaces, the sign, the integer
// digits, the point and the fraction. A "0" stands before the point in place of
// the last space when there is no integer digit.
void PutField(TextSink& sink, bool negative, const PointSplit& split, int integer_positions) {
  const int integer_digits = static_cast<int>(split.integer.size());
  const int free_positions = integer_positions - integer_digits - (negative ? 1 : 0);
  const bool zero_in_front = integer_digits == 0 && free_positions > 0;
  sink.PutRepeated(' ', zero_in_front ? free_positions - 1 : free_positions);
  if (negative) sink.Put('-');
  if (zero_in_front) sink.Put('0');
  sink.Put(split.integer);
  PutPointAndFraction(sink, split);
}

void PutOverflowField(TextSink& sink, bool negative, const PointSplit& split) {
  sink.Put('%');
  if (negative) sink.Put('-');
  sink.Put(split.integer);
  PutPointAndFraction(sink, split);
}

// One integer position stays free for the sign: the mantissa has one integer
// digit less than the pattern has positions.
void PutOverflowExponentField(TextSink& sink, bool negative, BinaryMagnitude magnitude, NumericPattern pattern) {
  const int mantissa_integer_digits = pattern.integer_positions - 1;
  const DecimalDigits mantissa =
      RoundToSignificantDigits(magnitude, mantissa_integer_digits + pattern.fraction_positions);
  const std::string_view digits = mantissa.view();
  const auto split_at = static_cast<std::size_t>(mantissa_integer_digits);
  const PointSplit split{digits.substr(0, split_at), 0, digits.substr(split_at)};
  sink.Put('%');
  PutField(sink, negative, split, pattern.integer_positions);
  PutExponent(sink, mantissa.exponent + pattern.fraction_positions);
}

void PutPatternForm(TextSink& sink, float value, NumericPattern pattern) {
  const bool negative = IsNegative(value);
  const BinaryMagnitude magnitude = MagnitudeOf(value);
  const DecimalDigits rounded = RoundToPlaces(magnitude, pattern.fraction_positions);
  const PointSplit split = SplitAtPoint(rounded, pattern.fraction_positions);
  const int missing = static_cast<int>(split.integer.size()) + (negative ? 1 : 0) - pattern.integer_positions;
  if (missing <= 0) {
    PutField(sink, negative, split, pattern.integer_positions);
  } else if (missing <= kMostMissingPositionsWritten) {
    PutOverflowField(sink, negative, split);
  } else {
    PutOverflowExponentField(sink, negative, magnitude, pattern);
  }
}

}  // namespace

std::optional<NumericPattern> ParseNumericPattern(std::string_view pattern) {
  const std::size_t point = pattern.find('.');
  if (point == std::string_view::npos || pattern.size() > NumericPattern::kMaxWidth) return std::nullopt;
  const std::string_view before = pattern.substr(0, point);
  const std::string_view after = pattern.substr(point + 1);
  const auto all_positions = [](std::string_view part) {
    return !part.empty() && part.find_first_not_of('#') == std::string_view::npos;
  };
  if (!all_positions(before) || !all_positions(after)) return std::nullopt;
  return NumericPattern{static_cast<int>(before.size()), static_cast<int>(after.size())};
}

std::size_t FormatSingleInto(float value, std::span<char, kMaxFreeFormLength> out) {
  TextSink sink(out);
  sink.Put(IsNegative(value) ? '-' : ' ');
  if (!std::isfinite(value)) {
    PutNonFinite(sink, value);
  } else if (value == 0) {
    sink.Put('0');
  } else {
    PutFreeFormMagnitude(sink, value);
  }
  return sink.length();
}

std::size_t FormatPatternInto(float value, NumericPattern pattern, std::span<char, kMaxPatternFormLength> out) {
  TextSink sink(out);
  if (!std::isfinite(value)) {
    sink.Put('%');
    if (IsNegative(value)) sink.Put('-');
    PutNonFinite(sink, value);
  } else {
    PutPatternForm(sink, value, pattern);
  }
  return sink.length();
}

Text FormatSingle(float value) {
  std::array<char, kMaxFreeFormLength> buffer;
  return Text(buffer.data(), FormatSingleInto(value, buffer));
}

Text FormatPattern(float value, std::string_view pattern) {
  const std::optional<NumericPattern> parsed = ParseNumericPattern(pattern);
  if (!parsed) base::RaiseRunTimeError(base::ErrorNumber::kIllegalFunctionCall);
  std::array<char, kMaxPatternFormLength> buffer;
  return Text(buffer.data(), FormatPatternInto(value, *parsed, buffer));
}

}  // namespace console
