#include "seqio/safe_fields.h"

#include <array>
#include <cstdint>

namespace seqio {
namespace {

constexpr std::size_t kNotSure = std::string_view::npos;

// Below 10^38 a value is below the largest Single, 3.4 × 10^38, whatever its
// rounding.
constexpr int kHighestSafeOrder = 38;
// A longer written exponent is not looked at; the conversion caps its value anyway.
constexpr int kLongestExponent = 3;

bool IsDigit(char c) { return static_cast<unsigned>(c - '0') < 10; }

bool IsExponentMark(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// After an "&" nothing can fail but a "%" mark that the value does not fit, and
// the form's own characters and whatever follows them are printable. Space and
// comma end the field, so they never reach here.
constexpr std::array<bool, 256> kAmpersandFormBytes = [] {
  std::array<bool, 256> safe{};
  for (int c = 0x21; c <= 0x7E; ++c) safe[static_cast<std::size_t>(c)] = c != '%' && c != ',';
  return safe;
}();

std::size_t AmpersandFormEnd(std::string_view bytes, std::size_t at) {
  while (at < bytes.size() && kAmpersandFormBytes[static_cast<std::uint8_t>(bytes[at])]) ++at;
  return at;
}

enum DecimalClass : std::uint8_t { kNotDecimal, kDigit, kPoint, kSign };

constexpr std::array<DecimalClass, 256> kDecimalClasses = [] {
  std::array<DecimalClass, 256> classes{};
  for (char c = '0'; c <= '9'; ++c) classes[static_cast<std::uint8_t>(c)] = kDigit;
  classes['.'] = kPoint;
  classes['+'] = classes['-'] = kSign;
  return classes;
}();

// Digits, points and signs in any order: the number they start with is at most the
// digits before the first point, whatever stops it early. Then an exponent, whose
// value is bounded by the same count.
std::size_t DecimalFormEnd(std::string_view bytes, std::size_t at) {
  int whole_digits = 0;
  bool point = false;
  // One branch a byte, the loop's own: fields are short and their bytes mixed.
  for (DecimalClass c; at < bytes.size() && (c = kDecimalClasses[static_cast<std::uint8_t>(bytes[at])]) != kNotDecimal;
       ++at) {
    point |= c == kPoint;
    whole_digits += static_cast<int>(c == kDigit && !point);
  }
  if (whole_digits > kHighestSafeOrder) return kNotSure;
  if (at == bytes.size() || !IsExponentMark(bytes[at])) return at;

  ++at;
  bool negative = false;
  if (at < bytes.size() && (bytes[at] == '+' || bytes[at] == '-')) negative = bytes[at++] == '-';
  int exponent = 0;
  int exponent_digits = 0;
  for (; at < bytes.size() && IsDigit(bytes[at]); ++at) {
    if (++exponent_digits > kLongestExponent) return kNotSure;
    exponent = exponent * 10 + (bytes[at] - '0');
  }
  // A negative exponent only makes the value smaller; one that underflows reads as 0.
  if (!negative && whole_digits + exponent > kHighestSafeOrder) return kNotSure;
  return at;
}

// The terminator at `at`, as the field cutter consumes it.
std::size_t TerminatorEnd(std::string_view bytes, std::size_t at) {
  const auto line_end = [&](std::size_t cr) {
    return cr + 1 < bytes.size() && bytes[cr + 1] == '\n' ? cr + 2 : kNotSure;
  };
  if (at == bytes.size()) return kNotSure;
  if (bytes[at] == ',') return at + 1;
  if (bytes[at] == '\r') return line_end(at);
  if (bytes[at] != ' ') return kNotSure;
  while (at < bytes.size() && bytes[at] == ' ') ++at;
  if (at == bytes.size()) return kNotSure;
  if (bytes[at] == ',') return at + 1;
  if (bytes[at] == '\r') return line_end(at);
  return at;  // the next field starts here
}

}  // namespace

std::size_t SafeFieldEnd(std::string_view bytes, std::size_t at) {
  while (at < bytes.size() && bytes[at] == ' ') ++at;
  if (at == bytes.size()) return kNotSure;
  at = bytes[at] == '&' ? AmpersandFormEnd(bytes, at + 1) : DecimalFormEnd(bytes, at);
  if (at == kNotSure) return kNotSure;
  return TerminatorEnd(bytes, at);
}

}  // namespace seqio
