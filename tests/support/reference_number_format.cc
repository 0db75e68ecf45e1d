/*
 * Formats Singles by exact decimal arithmetic on digit strings, as a reference to hold another
 * formatter against. ExactMagnitude expands the binary value into all its decimal digits, and
 * RoundAt then cuts them at a chosen power of ten. FreeForm and PatternForm pick that power and
 * lay out the result. Both work on the magnitude and take the sign from the value itself. Each
 * rounding starts from the exact digits, so no earlier rounding can tip a later one.
 */
#include "support/reference_number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace reference {
namespace {

// Whole decimal digits times 10^last_power; no leading zeros, zero is "".
struct Decimal {
  // Most significant digit first; "125" with last_power -3 is 0.125.
  std::string digits;
  int last_power = 0;
};

// Schoolbook multiplication from the right: "25" times 5 writes 5 and carries 2, then 12 writes 2
// and carries 1, giving "125".
std::string Times(const std::string& digits, std::uint32_t factor) {
  std::string product(digits.size(), '0');
  std::uint64_t carry = 0;
  for (std::size_t i = digits.size(); i-- > 0;) {
    const std::uint64_t step = static_cast<std::uint64_t>(digits[i] - '0') * factor + carry;
    product[i] = static_cast<char>('0' + step % 10);
    carry = step / 10;
  }
  // The carry left over can have several digits, since the factor is not limited to one.
  for (; carry != 0; carry /= 10) product.insert(product.begin(), static_cast<char>('0' + carry % 10));
  return product;
}

std::string WithoutLeadingZeros(std::string digits) {
  digits.erase(0, digits.find_first_not_of('0') == std::string::npos ? digits.size() : digits.find_first_not_of('0'));
  return digits;
}

// frexp gives |value| = fraction × 2^exponent with 24 significant bits in the
// fraction, so the significand is a whole number below 2^24.
constexpr int kSignificandBits = 24;
// The smallest subnormal, 2^-149, is 0.5 × 2^-148 to frexp and asks for power -172; the largest
// Single has exponent 128 and asks for 104. Both lie within the table.
constexpr int kLowestPower = -149 - kSignificandBits;
constexpr int kHighestPower = 128 - kSignificandBits;

// 2^power for every power a Single can need: 2^-j is 5^j / 10^j.
const Decimal& PowerOfTwo(int power) {
  static const std::vector<Decimal> table = [] {
    std::vector<Decimal> powers(kHighestPower - kLowestPower + 1);
    std::string twos = "1";
    std::string fives = "1";
    powers[-kLowestPower] = {"1", 0};
    for (int j = 1; j <= kHighestPower; ++j) powers[j - kLowestPower] = {twos = Times(twos, 2), 0};
    // For example 2^-3 is stored as "125" with last_power -3.
    for (int j = 1; j <= -kLowestPower; ++j) powers[-j - kLowestPower] = {fives = Times(fives, 5), -j};
    return powers;
  }();
  return table[static_cast<std::size_t>(power - kLowestPower)];
}

// Expects a finite value. 0.5 has fraction 0.5 and exponent 0, so 2^23 is multiplied by 5^24 /
// 10^24, giving a 5 with 23 zeros and last_power -24. Such trailing zeros are kept.
Decimal ExactMagnitude(float value) {
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(static_cast<double>(value)), &exponent);
  if (fraction == 0) return {};
  const auto significand = static_cast<std::uint32_t>(std::ldexp(fraction, kSignificandBits));
  const Decimal& power = PowerOfTwo(exponent - kSignificandBits);
  return {WithoutLeadingZeros(Times(power.digits, significand)), power.last_power};
}

int TopPower(const Decimal& number) { return static_cast<int>(number.digits.size()) - 1 + number.last_power; }

// Positions outside the stored digits read as zero, so callers may ask for powers above or below
// the number.
char DigitAt(const Decimal& number, int power) {
  const int index = TopPower(number) - power;
  if (index < 0 || index >= static_cast<int>(number.digits.size())) return '0';
  return number.digits[static_cast<std::size_t>(index)];
}

// A carry through all nines makes the text one digit longer: "1299" gives "1300", but "999" gives
// "1000".
std::string PlusOne(std::string digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return digits;
    }
    digits[i] = '0';
  }
  return "1" + digits;
}

// Keeps the digits down to 10^power and rounds by the next one alone.
Decimal RoundAt(const Decimal& number, int power) {
  std::string kept;
  for (int p = std::max(TopPower(number), power); p >= power; --p) kept += DigitAt(number, p);
  // An exact half goes up in magnitude. For 0.05 cut at power -1, "0" is kept and the next digit,
  // 5, makes it "1", one tenth.
  if (DigitAt(number, power - 1) >= '5') kept = PlusOne(kept);
  return {WithoutLeadingZeros(kept), power};
}

std::string TwoDigitExponent(int power) {
  char text[16];
  std::snprintf(text, sizeof text, "E%c%02d", power < 0 ? '-' : '+', std::abs(power));
  return text;
}

std::string LeftPadded(const std::string& text, std::size_t width, char pad) {
  return text.size() >= width ? text : std::string(width - text.size(), pad) + text;
}

}  // namespace

std::string FreeForm(float value) {
  const std::string sign = value < 0 ? "-" : " ";
  Decimal number = ExactMagnitude(value);
  if (number.digits.empty()) return " 0";
  // Seven significant digits. 0.0001f is held as 0.0000999999974, so its seven nines carry to
  // "10000000" at last_power -11, and the loop below strips this to "1" at -4.
  number = RoundAt(number, TopPower(number) - 6);
  while (number.digits.back() == '0') {
    number.digits.pop_back();
    ++number.last_power;
  }
  const std::string& d = number.digits;
  const int n = static_cast<int>(d.size());
  // Digits left of the point, negative when zeros follow it: 4.5635 gives 1, and 0.0000123 gives
  // -4.
  const int before_point = n + number.last_power;
  // Fixed form needs at most seven decimals and seven integer digits: 0.0000123 ends at 10^-7 and
  // stays fixed, while 0.00001234 ends at 10^-8 and takes an exponent.
  if (number.last_power >= -7 && before_point <= 7) {
    // The digits as a whole number, with the point put in when there is a fraction.
    std::string whole = before_point <= 0
                            ? std::string(static_cast<std::size_t>(-before_point), '0') + d
                            : d + std::string(static_cast<std::size_t>(std::max(0, before_point - n)), '0');
    if (before_point < n) whole.insert(static_cast<std::size_t>(std::max(0, before_point)), 1, '.');
    return sign + whole;
  }
  const std::string mantissa = n > 1 ? d.substr(0, 1) + "." + d.substr(1) : d;
  return sign + mantissa + TwoDigitExponent(before_point - 1);
}

std::string PatternForm(float value, std::string_view pattern) {
  // The pattern must contain a point; only the counts of characters on either side matter.
  const std::size_t point = pattern.find('.');
  const int integer_positions = static_cast<int>(point);
  const int fraction_positions = static_cast<int>(pattern.size() - point - 1);
  const int width = integer_positions + 1 + fraction_positions;
  // Taken before rounding, so -0.00004 keeps its minus as "-.0000".
  const bool negative = value < 0;
  const std::string sign = negative ? "-" : "";
  const Decimal exact = ExactMagnitude(value);

  const Decimal rounded = RoundAt(exact, -fraction_positions);
  // Padding guarantees a digit before the fraction: 0.5 under "##.##" rounds to "50", becomes
  // "050" and splits into an empty integer part and "50".
  const std::string all = LeftPadded(rounded.digits, static_cast<std::size_t>(fraction_positions + 1), '0');
  const std::string integer =
      WithoutLeadingZeros(all.substr(0, all.size() - static_cast<std::size_t>(fraction_positions)));
  const std::string fraction = all.substr(all.size() - static_cast<std::size_t>(fraction_positions));
  // Counts the positions the integer digits and the minus lack, after rounding: under "#.####",
  // 9.99996 has become 10.0000 and lacks one.
  const int missing = static_cast<int>(integer.size()) + (negative ? 1 : 0) - integer_positions;

  const auto field = [&](const std::string& integer_digits, const std::string& fraction_digits) {
    const int free_positions = integer_positions - static_cast<int>(integer_digits.size()) - (negative ? 1 : 0);
    // The leading zero appears only where a position is free: -0.5 is "-0.50" under "##.##", but
    // -0.25 is "-.3" under "#.#".
    const std::string zero = integer_digits.empty() && free_positions > 0 ? "0" : "";
    return LeftPadded(sign + zero + integer_digits + "." + fraction_digits, static_cast<std::size_t>(width), ' ');
  };
  if (missing <= 0) return field(integer, fraction);
  // Up to four missing positions just widen the field behind a '%': under "#.####", 99999 lacks
  // four and prints in full, while 100000 lacks five and goes on to the exponent form.
  if (missing <= 4) return "%" + sign + integer + "." + fraction;

  // One integer position is set aside for the sign, so "#.####" keeps four digits and "##.##"
  // three.
  const int significant = integer_positions - 1 + fraction_positions;
  const Decimal mantissa = RoundAt(exact, TopPower(exact) - (significant - 1));
  // A carry into a new digit only appends a zero to the digits kept.
  const int top = TopPower(mantissa);
  // 99995000 under "#.####" rounds to "10000"; the first four digits are kept, and the carry shows
  // in `top`, which goes from 7 to 8.
  const std::string digits = mantissa.digits.substr(0, static_cast<std::size_t>(significant));
  const auto split = static_cast<std::size_t>(integer_positions - 1);
  // The mantissa's first digit stands at 10^(I - 2).
  std::string text(1, '%');
  text += field(digits.substr(0, split), digits.substr(split));
  // For 1234567 `top` is 6: "#.####" puts the first digit just after the point and prints E+07,
  // "##.##" puts it before the point and prints E+06.
  text += TwoDigitExponent(top - (integer_positions - 2));
  return text;
}

}  // namespace reference
