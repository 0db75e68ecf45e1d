#include "seqio/number_conversion.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "seqio/decimal_value.h"
#include "seqio/field_bytes.h"
#include "seqio/field_text.h"

namespace seqio {
namespace {

constexpr int kNoCharacter = -1;
constexpr int kSignificantDigits = 18;
// Far beyond every order of magnitude a double has; keeps the sum from overflowing.
constexpr int kExponentCeiling = 100000;
// Halfway between the largest Single and the next power of two: rounds away to infinity.
constexpr double kSingleOverflow = 0x1.ffffffp127;

// `c` is a character or kNoCharacter.
bool Is(int c, std::uint16_t roles) { return c != kNoCharacter && field_bytes::Is(static_cast<char>(c), roles); }

bool IsDecimalDigit(int c) { return Is(c, field_bytes::kDigit); }

// The value of `c` as a digit of `base` (8 or 16), or -1.
int DigitValue(char c, unsigned base) {
  if (!Is(c, base == 8 ? field_bytes::kOctalDigit : field_bytes::kHexadecimalDigit)) return -1;
  if (Is(c, field_bytes::kDigit)) return c - '0';
  return (c | 0x20) - 'a' + 10;
}

// A number as read: its value, the character after it and where that stands, and
// which integer type marks it fits.
struct ReadNumber {
  DecimalDouble value{0, false};
  int following = kNoCharacter;
  const char* following_at = nullptr;
  bool fits_integer = false;       // "%": written whole, -32768 to 32767
  bool fits_long_integer = false;  // "&": written whole, -2147483648 to 2147483647
};

ReadNumber ReadAmpersandForm(std::string_view text) {
  std::size_t prefix = 1;
  unsigned base = 8;
  if (text.size() > 1 && Is(text[1], field_bytes::kHexadecimalMark)) {
    prefix = 2;
    base = 16;
  } else if (text.size() > 1 && Is(text[1], field_bytes::kOctalMark)) {
    prefix = 2;
  }
  const std::string_view examined = text.substr(prefix, FieldText::kExamined);
  std::size_t at = 0;
  bool negative = false;
  if (at < examined.size() && Is(examined[at], field_bytes::kSign)) negative = examined[at++] == '-';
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
  const bool short_form = (bits >> 16) == 0 && !Is(number.following, field_bytes::kAmpersand);
  const std::int32_t value =
      short_form ? std::int32_t{static_cast<std::int16_t>(bits)} : static_cast<std::int32_t>(bits);
  number.value = {static_cast<double>(value), false};
  number.fits_integer = value >= -32768 && value <= 32767;
  number.fits_long_integer = true;
  return number;
}

// The characters of a decimal number, with the blanks between them passed over.
class DecimalScanner {
 public:
  explicit DecimalScanner(std::string_view text) : text_(text.substr(0, FieldText::kExamined)) {}

  int Peek() {
    while (at_ < text_.size() && Is(text_[at_], field_bytes::kBlank)) ++at_;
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

  DecimalDouble Value(bool negative, int written_exponent) const {
    if (count == 0) return {0, false};
    const DecimalDouble magnitude = DecimalToDouble(digits, count, exponent + written_exponent);
    return {negative ? -magnitude.value : magnitude.value, magnitude.beyond_double};
  }
};

bool ReadSign(DecimalScanner& scanner) {
  const int c = scanner.Peek();
  if (!Is(c, field_bytes::kSign)) return false;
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
  for (; IsDecimalDigit(c) || (Is(c, field_bytes::kPoint) && !point); c = scanner.Peek()) {
    if (Is(c, field_bytes::kPoint)) {
      point = true;
    } else {
      significand.Add(c - '0', point);
    }
    scanner.Skip();
  }
  int exponent = 0;
  const bool exponent_written = Is(c, field_bytes::kExponentMark);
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
  const char* const stopped = number.following_at + (Is(number.following, field_bytes::kTypeMark) ? 1 : 0);
  if (number.value.beyond_double) return {number.following_at, 0, ConversionError::kOverflow};
  if (Is(number.following, field_bytes::kIntegerMark) && !number.fits_integer) {
    return {stopped, 0, ConversionError::kTypeMismatch};
  }
  if (Is(number.following, field_bytes::kAmpersand) && !number.fits_long_integer) {
    return {stopped, 0, ConversionError::kTypeMismatch};
  }
  return ToSingle(stopped, number.value.value);
}

#if defined(__SSE2__)

// The value of `count` (1 to 8) decimal digits from `at`, all eight bytes of which
// may be read: the digits, shifted up, leave zeros in front of them, and three
// multiplications combine the eight bytes.
std::uint64_t DigitsValue8(const char* at, int count) {
  std::uint64_t chunk;
  std::memcpy(&chunk, at, sizeof chunk);
  chunk -= 0x3030303030303030;  // a byte past the digits may borrow, but only from bytes shifted out
  chunk <<= 8 * (8 - count);
  chunk = chunk * 10 + (chunk >> 8);
  return ((chunk & 0x000000FF000000FF) * (100 + (std::uint64_t{1000000} << 32)) +
          ((chunk >> 16) & 0x000000FF000000FF) * (1 + (std::uint64_t{10000} << 32))) >>
         32;
}

// The value of `count` (0 to 15) decimal digits from `at`.
std::uint64_t DigitsValue(const char* at, int count) {
  if (count == 0) return 0;
  if (count <= 8) return DigitsValue8(at, count);
  return DigitsValue8(at, count - 8) * 100000000 + DigitsValue8(at + count - 8, 8);
}

// Digits and at most one point within the next 16 bytes: where they stop, the
// digits as one integer, and how many stand after the point.
struct ShortDecimal {
  const char* stopped;
  std::uint64_t digits;
  int fraction_digits;
};

constexpr std::array<std::uint64_t, 16> kIntegerPowersOfTen = [] {
  std::array<std::uint64_t, 16> powers{};
  powers[0] = 1;
  for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 10;
  return powers;
}();

constexpr std::ptrdiff_t kShortDecimalReach = 32;  // bytes from its start that ReadShortDecimal may read

// The vector tests below take the digits for the bytes from '0' to '9' and the
// point for '.'.
static_assert(field_bytes::SameBytes([](std::uint8_t b) { return b >= '0' && b <= '9'; },
                                     [](char c) { return field_bytes::Is(c, field_bytes::kDigit); }));
static_assert(field_bytes::SameBytes([](std::uint8_t b) { return b == '.'; },
                                     [](char c) { return field_bytes::Is(c, field_bytes::kPoint); }));

// Nothing when the digits may run on past the 16 bytes.
std::optional<ShortDecimal> ReadShortDecimal(const char* at) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i values = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
  const auto digits =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(values, _mm_set1_epi8(9)), values)));
  const auto points = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('.'))));
  const int whole = std::countr_one(digits);
  int fraction = 0;
  int stop = whole;
  if ((points >> whole & 1) != 0) {
    fraction = std::countr_one(digits >> (whole + 1));
    stop = whole + 1 + fraction;
  }
  if (stop >= 16) return std::nullopt;
  const std::uint64_t value = DigitsValue(at, whole) * kIntegerPowersOfTen[static_cast<std::size_t>(fraction)] +
                              DigitsValue(at + whole + 1, fraction);
  return ShortDecimal{at + stop, value, fraction};
}

#endif

}  // namespace

Conversion ConvertField(std::string_view field) {
  while (!field.empty() && Is(field.front(), field_bytes::kLeadingBlank)) field.remove_prefix(1);
  return Finish(!field.empty() && Is(field.front(), field_bytes::kAmpersand) ? ReadAmpersandForm(field)
                                                                             : ReadDecimalForm(field));
}

Conversion ConvertPlainDecimal(std::string_view text) {
  const std::string_view examined = text.substr(0, FieldText::kExamined);
  const char* at = examined.data();
  const char* const end = at + examined.size();
  bool negative = false;
  if (at < end && Is(*at, field_bytes::kSign)) negative = *at++ == '-';
#if defined(__SSE2__)
  if (end - at >= kShortDecimalReach) [[likely]] {
    if (const std::optional<ShortDecimal> short_decimal = ReadShortDecimal(at)) {
      // At most 15 digits and 15 places: an exact quotient, and +0 for no digits but zeros.
      if (short_decimal->digits == 0) return {short_decimal->stopped, 0, ConversionError::kNone};
      const double magnitude = DecimalToDouble(short_decimal->digits, 15, -short_decimal->fraction_digits).value;
      return ToSingle(short_decimal->stopped, negative ? -magnitude : magnitude);
    }
  }
#endif
  // Leading zeros are no significant digits; after the point they scale the rest.
  Significand significand;
  while (at < end && *at == '0') ++at;
  for (; at < end && IsDecimalDigit(*at); ++at) {
    if (significand.count < kSignificantDigits) [[likely]] {
      significand.digits = significand.digits * 10 + static_cast<std::uint64_t>(*at - '0');
      ++significand.count;
    } else {
      ++significand.exponent;
    }
  }
  if (at < end && Is(*at, field_bytes::kPoint)) {
    ++at;
    if (significand.count == 0) {
      for (; at < end && *at == '0'; ++at) --significand.exponent;
    }
    for (; at < end && IsDecimalDigit(*at); ++at) {
      if (significand.count < kSignificantDigits) [[likely]] {
        significand.digits = significand.digits * 10 + static_cast<std::uint64_t>(*at - '0');
        ++significand.count;
        --significand.exponent;
      }
    }
  }
  const DecimalDouble value = significand.Value(negative, 0);
  if (value.beyond_double) return {at, 0, ConversionError::kOverflow};
  return ToSingle(at, value.value);
}

}  // namespace seqio
