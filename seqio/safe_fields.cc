#include "seqio/safe_fields.h"

#include <array>
#include <cstdint>

#include "seqio/field_bytes.h"

namespace seqio {
namespace {

using field_bytes::Cut;
using field_bytes::CutOf;

constexpr std::size_t kNotSure = std::string_view::npos;

// An exponent of more digits (its leading zeros not counted) is not looked at; the
// conversion caps its value anyway.
constexpr int kLongestExponent = 3;

bool IsDigit(char c) { return field_bytes::Is(c, field_bytes::kDigit); }

constexpr std::array<bool, 256> kAmpersandFormBytes = [] {
  std::array<bool, 256> safe{};
  for (int c = 0; c < 256; ++c)
    safe[static_cast<std::size_t>(c)] = field_bytes::IsAmpersandFormByte(static_cast<char>(c));
  return safe;
}();

std::size_t AmpersandFormEnd(std::string_view bytes, std::size_t at) {
  while (at < bytes.size() && kAmpersandFormBytes[static_cast<std::uint8_t>(bytes[at])]) ++at;
  return at;
}

enum DecimalClass : std::uint8_t { kNotDecimal, kDigit, kPoint, kSign };

constexpr std::array<DecimalClass, 256> kDecimalClasses = [] {
  std::array<DecimalClass, 256> classes{};
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<char>(code);
    if (field_bytes::Is(c, field_bytes::kDigit)) classes[static_cast<std::size_t>(code)] = kDigit;
    if (field_bytes::Is(c, field_bytes::kPoint)) classes[static_cast<std::size_t>(code)] = kPoint;
    if (field_bytes::Is(c, field_bytes::kSign)) classes[static_cast<std::size_t>(code)] = kSign;
  }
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
  if (whole_digits > field_bytes::kHighestSafeOrder) return kNotSure;
  if (at == bytes.size() || !field_bytes::Is(bytes[at], field_bytes::kExponentMark)) return at;

  ++at;
  bool negative = false;
  if (at < bytes.size() && field_bytes::Is(bytes[at], field_bytes::kSign)) negative = bytes[at++] == '-';
  int exponent = 0;
  int exponent_digits = 0;
  for (; at < bytes.size() && IsDigit(bytes[at]); ++at) {
    exponent = exponent * 10 + (bytes[at] - '0');
    if (exponent > 0 && ++exponent_digits > kLongestExponent) return kNotSure;
  }
  // A negative exponent only makes the value smaller; one that underflows reads as 0.
  if (!negative && whole_digits + exponent > field_bytes::kHighestSafeOrder) return kNotSure;
  return at;
}

// The terminator at `at`, as the field cutter consumes it.
std::size_t TerminatorEnd(std::string_view bytes, std::size_t at) {
  const auto line_end = [&](std::size_t cr) {
    return cr + 1 < bytes.size() && CutOf(bytes[cr + 1]) == Cut::kLineFeed ? cr + 2 : kNotSure;
  };
  if (at == bytes.size()) return kNotSure;
  if (CutOf(bytes[at]) == Cut::kComma) return at + 1;
  if (CutOf(bytes[at]) == Cut::kCarriageReturn) return line_end(at);
  if (CutOf(bytes[at]) != Cut::kSpace) return kNotSure;
  while (at < bytes.size() && CutOf(bytes[at]) == Cut::kSpace) ++at;
  if (at == bytes.size()) return kNotSure;
  if (CutOf(bytes[at]) == Cut::kComma) return at + 1;
  if (CutOf(bytes[at]) == Cut::kCarriageReturn) return line_end(at);
  return at;  // the next field starts here
}

}  // namespace

std::size_t SafeFieldEnd(std::string_view bytes, std::size_t at) {
  while (at < bytes.size() && CutOf(bytes[at]) == Cut::kSpace) ++at;
  if (at == bytes.size()) return kNotSure;
  at =
      field_bytes::Is(bytes[at], field_bytes::kAmpersand) ? AmpersandFormEnd(bytes, at + 1) : DecimalFormEnd(bytes, at);
  if (at == kNotSure) return kNotSure;
  return TerminatorEnd(bytes, at);
}

}  // namespace seqio
