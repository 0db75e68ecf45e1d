#include "seqio/number_conversion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "base/ascii.h"
#include "seqio/decimal_value.h"
#include "seqio/field_text.h"

namespace seqio {
namespace {

constexpr int kNoCharacter = -1;
constexpr int kSignificantDigits = 18;
// Far beyond every order of magnitude a double has; keeps the sum from overflowing.
constexpr int kExponentCeiling = 100000;
// Halfway between the largest Single and the next power of two: rounds away to infinity.
constexpr double kSingleOverflow = 0x1.ffffffp127;

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsDecimalDigit(int c) { return static_cast<unsigned>(c - '0') < 10; }

bool IsTypeMark(int c) { return c == '!' || c == '#' || c == '%' || c == '&'; }

// The value of `c` as a digit of `base` (8 or 16), or -1.
int DigitValue(char c, unsigned base) {
  if (c >= '0' && c <= '7') return c - '0';
  if (base == 8) return -1;
  if (c == '8' || c == '9') return c - '0';
  const char upper = base::ToUpper(c);
  if (upper >= 'A' && upper <= 'F') return upper - 'A' + 10;
  return -1;
}

// A number as read: its value (nothing beyond the largest double), the character
// after it and where that stands, and which integer type marks it fits.
struct ReadNumber {
  std::optional<double> value = 0.0;
  int following = kNoCharacter;
  const char* following_at = nullptr;
  bool fits_integer = false;       // "%": written whole, -32768 to 32767
  bool fits_long_integer = false;  // "&": written whole, -2147483648 to 2147483647
};

ReadNumber ReadAmpersandForm(std::string_view text) {
  std::size_t prefix = 1;
  unsigned base = 8;
  if (text.size() > 1 && base::ToUpper(text[1]) == 'H') {
    prefix = 2;
    base = 16;
  } else if (text.size() > 1 && base::ToUpper(text[1]) == 'O') {
    prefix = 2;
  }
  const std::string_view examined = text.substr(prefix, FieldText::kExamined);
  std::size_t at = 0;
  bool negative = false;
  if (at < examined.size() && (examined[at] == '+' || examined[at] == '-')) negative = examined[at++] == '-';
  std::uint32_t bits = 0;
  for (; at < examined.size(); ++at) {
    const int digit = DigitValue(examined[at], base);
    if (digit < 0) break;
    bits = bits * base + static_cast<std::uint32_t>(digit);
  }
  if (negative) bits = 0u - bits;

  ReadNumber number;
  number.following = at < examined.size() ? examined[at] : kNoCharacter;
  number.following_at = examined.data() + at;
  const bool short_form = (bits >> 16) == 0 && number.following != '&';
  const std::int32_t value =
      short_form ? std::int32_t{static_cast<std::int16_t>(bits)} : static_cast<std::int32_t>(bits);
  number.value = value;
  number.fits_integer = value >= -32768 && value <= 32767;
  number.fits_long_integer = true;
  return number;
}

// The characters of a decimal number, with the blanks between them passed over.
class DecimalScanner {
 public:
  explicit DecimalScanner(std::string_view text) : text_(text.substr(0, FieldText::kExamined)) {}

  int Peek() {
    while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
    return at_ < text_.size() ? text_[at_] : kNoCharacter;
  }
  void Skip() { ++at_; }
  const char* here() const { return text_.data() + at_; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// The first 18 significant digits; later ones count as zeros.
struct Significand {
  std::uint64_t digits = 0;
  int count = 0;
  int exponent = 0;

  void Add(int digit, bool after_point) {
    if (count == 0 && digit == 0) {
      if (after_point) --exponent;
    } else if (count < kSignificantDigits) {
      digits = digits * 10 + static_cast<std::uint64_t>(digit);
      ++count;
      if (after_point) --exponent;
    } else if (!after_point) {
      ++exponent;
    }
  }

  std::optional<double> Value(bool negative, int written_exponent) const {
    if (count == 0) return 0.0;
    const std::optional<double> magnitude = DecimalToDouble(digits, count, exponent + written_exponent);
    if (!magnitude) return std::nullopt;
    return negative ? -*magnitude : *magnitude;
  }
};

bool ReadSign(DecimalScanner& scanner) {
  const int c = scanner.Peek();
  if (c != '+' && c != '-') return false;
  scanner.Skip();
  return c == '-';
}

// After the "E" or "D": an optional sign and the digits; none stand for 0.
int ReadExponent(DecimalScanner& scanner) {
  const bool negative = ReadSign(scanner);
  int exponent = 0;
  for (int c = scanner.Peek(); IsDecimalDigit(c); c = scanner.Peek()) {
    exponent = std::min(exponent * 10 + (c - '0'), kExponentCeiling);
    scanner.Skip();
  }
  return negative ? -exponent : exponent;
}

bool FitsWhole(const Significand& significand, bool negative, std::int64_t lowest, std::int64_t highest) {
  if (significand.count == 0) return true;
  if (significand.exponent > 0) return false;  // 19 digits or more
  const auto magnitude = static_cast<std::int64_t>(significand.digits);
  const std::int64_t value = negative ? -magnitude : magnitude;
  return value >= lowest && value <= highest;
}

ReadNumber ReadDecimalForm(std::string_view text) {
  DecimalScanner scanner(text);
  const bool negative = ReadSign(scanner);
  Significand significand;
  bool point = false;
  int c = scanner.Peek();
  for (; IsDecimalDigit(c) || (c == '.' && !point); c = scanner.Peek()) {
    if (c == '.') {
      point = true;
    } else {
      significand.Add(c - '0', point);
    }
    scanner.Skip();
  }
  int exponent = 0;
  const bool exponent_written =
      base::ToUpper(static_cast<char>(c)) == 'E' || base::ToUpper(static_cast<char>(c)) == 'D';
  if (exponent_written) {
    scanner.Skip();
    exponent = ReadExponent(scanner);
  }

  ReadNumber number;
  number.following = scanner.Peek();
  number.following_at = scanner.here();
  number.value = significand.Value(negative, exponent);
  const bool whole = !point && !exponent_written;
  number.fits_integer = whole && FitsWhole(significand, negative, -32768, 32767);
  number.fits_long_integer = whole && FitsWhole(significand, negative, -2147483648LL, 2147483647LL);
  return number;
}

// The one rounding to a Single, or error 6 when the value rounds beyond the largest.
Conversion ToSingle(const char* stopped, double value) {
  if (std::fabs(value) >= kSingleOverflow) return {stopped, 0, ConversionError::kOverflow};
  return {stopped, static_cast<float>(value), ConversionError::kNone};
}

// A value beyond the largest double fails before its type mark is looked at.
Conversion Finish(const ReadNumber& number) {
  const char* const stopped = number.following_at + (IsTypeMark(number.following) ? 1 : 0);
  if (!number.value) return {number.following_at, 0, ConversionError::kOverflow};
  if (number.following == '%' && !number.fits_integer) return {stopped, 0, ConversionError::kTypeMismatch};
  if (number.following == '&' && !number.fits_long_integer) return {stopped, 0, ConversionError::kTypeMismatch};
  return ToSingle(stopped, *number.value);
}

}  // namespace

Conversion ConvertField(std::string_view field) {
  field.remove_prefix(std::min(field.find_first_not_of(" \t\n"), field.size()));
  return Finish(field.starts_with('&') ? ReadAmpersandForm(field) : ReadDecimalForm(field));
}

Conversion ConvertPlainDecimal(std::string_view text) {
  const std::string_view examined = text.substr(0, FieldText::kExamined);
  const char* at = examined.data();
  const char* const end = at + examined.size();
  bool negative = false;
  if (at < end && (*at == '+' || *at == '-')) negative = *at++ == '-';
  Significand significand;
  for (; at < end && IsDecimalDigit(*at); ++at) significand.Add(*at - '0', false);
  if (at < end && *at == '.') {
    for (++at; at < end && IsDecimalDigit(*at); ++at) significand.Add(*at - '0', true);
  }
  const std::optional<double> value = significand.Value(negative, 0);
  if (!value) return {at, 0, ConversionError::kOverflow};
  return ToSingle(at, *value);
}

}  // namespace seqio
