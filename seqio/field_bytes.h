#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// What every byte does to a numeric field: how it is cut (does it end the field,
// is it dropped, does it stay in it) and what it may be in the number. The cutter,
// the one-pass reader, the conversion and both scans for records to pass over ask
// this table; their vector forms are checked against it where they are compiled.
namespace seqio::field_bytes {

// What a byte does to the field being cut.
enum class Cut : std::uint8_t {
  kKept,            // added to the field's text
  kComma,           // ends the field; consumed
  kSpace,           // ends the field; the spaces after it, and one comma or line end, are its terminator too
  kCarriageReturn,  // ends the field, together with an LF right after it
  kLineFeed,        // kept in the text, where the conversion passes over it; a CR right after it is dropped
  kDropped,         // NUL
};

// What a byte may be in a number; a byte may be several of these.
enum Role : std::uint16_t {
  kDigit = 1 << 0,             // 0 to 9, in every base
  kPoint = 1 << 1,             // the one point of a decimal
  kSign = 1 << 2,              // before the digits, and before an exponent's
  kExponentMark = 1 << 3,      // E or D, either case
  kTypeMark = 1 << 4,          // ! # % &, right after the number
  kAmpersand = 1 << 5,         // starts the "&" forms, and is the long-integer type mark
  kHexadecimalMark = 1 << 6,   // H after the "&"
  kOctalMark = 1 << 7,         // O after the "&"
  kHexadecimalDigit = 1 << 8,  // 0 to 9 and A to F, either case
  kOctalDigit = 1 << 9,        // 0 to 7
  kBlank = 1 << 10,            // passed over between the characters of a decimal
  kLeadingBlank = 1 << 11,     // passed over before the number
  kIntegerMark = 1 << 12,      // the type mark of a whole number from -32768 to 32767
};

struct ByteRule {
  Cut cut = Cut::kKept;
  std::uint16_t roles = 0;
};

inline constexpr std::array<ByteRule, 256> kRules = [] {
  std::array<ByteRule, 256> rules{};
  const auto add = [&rules](char byte, std::uint16_t roles) { rules[static_cast<std::uint8_t>(byte)].roles |= roles; };
  rules[','].cut = Cut::kComma;
  rules[' '].cut = Cut::kSpace;
  rules['\r'].cut = Cut::kCarriageReturn;
  rules['\n'].cut = Cut::kLineFeed;
  rules['\0'].cut = Cut::kDropped;
  for (char c = '0'; c <= '9'; ++c) add(c, kDigit | kHexadecimalDigit | (c <= '7' ? kOctalDigit : 0));
  for (char c = 'A'; c <= 'F'; ++c) add(c, kHexadecimalDigit);
  for (char c = 'a'; c <= 'f'; ++c) add(c, kHexadecimalDigit);
  add('.', kPoint);
  add('+', kSign);
  add('-', kSign);
  for (const char c : {'E', 'e', 'D', 'd'}) add(c, kExponentMark);
  for (const char c : {'!', '#', '%', '&'}) add(c, kTypeMark);
  add('&', kAmpersand);
  add('%', kIntegerMark);
  add('H', kHexadecimalMark);
  add('h', kHexadecimalMark);
  add('O', kOctalMark);
  add('o', kOctalMark);
  for (const char c : {' ', '\t', '\n', '\r'}) add(c, kBlank);
  for (const char c : {' ', '\t', '\n'}) add(c, kLeadingBlank);
  return rules;
}();

constexpr const ByteRule& RuleOf(char byte) { return kRules[static_cast<std::uint8_t>(byte)]; }
constexpr Cut CutOf(char byte) { return RuleOf(byte).cut; }
constexpr bool Is(char byte, std::uint16_t roles) { return (RuleOf(byte).roles & roles) != 0; }

// The bytes of a decimal whose every mix converts without error: no mix of them
// makes a type mark, an exponent or a blank.
constexpr bool IsDecimalByte(char byte) { return Is(byte, kDigit | kPoint | kSign); }

// After an "&" nothing can fail but a "%" mark that the value does not fit: the
// printable bytes that stay in the field, "%" left out, are what an "&" form may
// run over before its field ends and still surely read.
constexpr bool IsAmpersandFormByte(char byte) {
  const auto code = static_cast<std::uint8_t>(byte);
  return code > 0x20 && code < 0x7F && CutOf(byte) == Cut::kKept && !Is(byte, kIntegerMark);
}

// Below 10^38 a value is below the largest Single, 3.4 × 10^38, whatever its
// rounding: a decimal of at most this many digits before its point, with an
// exponent that adds at most what is left, cannot overflow.
inline constexpr int kHighestSafeOrder = 38;

// Whether `in_set` holds exactly the bytes for which `rule` holds: for vector code
// that tests bytes by ranges and comparisons, to be checked against the table.
template <typename Set, typename Rule>
constexpr bool SameBytes(Set in_set, Rule rule) {
  for (int code = 0; code < 256; ++code) {
    if (in_set(static_cast<std::uint8_t>(code)) != rule(static_cast<char>(code))) return false;
  }
  return true;
}

}  // namespace seqio::field_bytes
