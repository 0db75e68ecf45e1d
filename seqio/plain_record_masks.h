#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "seqio/plain_records.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

// The rule of plain records on bit masks: 64 bytes at a time, one bit a byte, the
// first byte in the lowest bit. A vector form classifies the bytes (`Vectors`);
// what follows finds the first byte that breaks the rule and counts the commas and
// CRs before it, which end the fields of the plain records before it.
namespace seqio::plain_masks {

inline constexpr std::size_t kChunk = 64;
inline constexpr std::uint64_t kAll = ~std::uint64_t{0};

// A set of bytes in the form the vector code tests: a range, compared as signed
// bytes (so bytes from 0x80 on lie below every ASCII one), bytes added to it, and
// bytes taken from it. Folded, the bytes added are compared with bit 0x20 set,
// which makes letters lower case.
struct ByteSet {
  signed char low = 1;
  signed char high = 0;  // no range when below `low`
  char added[2] = {};
  int added_count = 0;
  char taken[2] = {};
  int taken_count = 0;
  bool folded = false;

  constexpr bool Holds(std::uint8_t byte) const {
    const auto as_signed = static_cast<signed char>(byte);
    bool in = low <= high && as_signed >= low && as_signed <= high;
    const auto compared = static_cast<char>(folded ? byte | 0x20 : byte);
    for (int k = 0; k < added_count; ++k) in |= compared == added[k];
    for (int k = 0; k < taken_count; ++k) in &= static_cast<char>(byte) != taken[k];
    return in;
  }
};

inline constexpr ByteSet kDecimalBytes{.low = '+', .high = '9', .taken = {',', '/'}, .taken_count = 2};
inline constexpr ByteSet kTerminatorBytes{.added = {',', '\r'}, .added_count = 2};
inline constexpr ByteSet kSpaces{.added = {' '}, .added_count = 1};
inline constexpr ByteSet kLineFeeds{.added = {'\n'}, .added_count = 1};
inline constexpr ByteSet kCarriageReturns{.added = {'\r'}, .added_count = 1};
inline constexpr ByteSet kMarks{.added = {'e', 'd'}, .added_count = 2, .folded = true};
inline constexpr ByteSet kAmpersands{.added = {'&'}, .added_count = 1};
inline constexpr ByteSet kAmpersandFormBytes{.low = ' ' + 1, .high = 0x7E, .taken = {'%', ','}, .taken_count = 2};
inline constexpr ByteSet kPoints{.added = {'.'}, .added_count = 1};
inline constexpr ByteSet kSigns{.added = {'+', '-'}, .added_count = 2};
inline constexpr ByteSet kDigits{.low = '0', .high = '9'};
inline constexpr ByteSet kZeros{.added = {'0'}, .added_count = 1};

namespace checks {
using field_bytes::Cut;
constexpr bool Decimal(char c) { return field_bytes::IsDecimalByte(c); }
constexpr bool Terminator(char c) {
  return field_bytes::CutOf(c) == Cut::kComma || field_bytes::CutOf(c) == Cut::kCarriageReturn;
}
constexpr bool LineFeed(char c) { return field_bytes::CutOf(c) == Cut::kLineFeed; }
template <std::uint16_t kRoles>
constexpr bool Plays(char c) {
  return field_bytes::Is(c, kRoles);
}
template <ByteSet kSet, typename Rule>
constexpr bool Same(Rule rule) {
  return field_bytes::SameBytes([](std::uint8_t b) { return kSet.Holds(b); }, rule);
}
static_assert(Same<kDecimalBytes>(Decimal));
static_assert(Same<kTerminatorBytes>(Terminator));
static_assert(Same<kSpaces>([](char c) { return field_bytes::CutOf(c) == Cut::kSpace; }));
static_assert(Same<kLineFeeds>(LineFeed));
static_assert(Same<kCarriageReturns>([](char c) { return field_bytes::CutOf(c) == Cut::kCarriageReturn; }));
static_assert(Same<kMarks>(Plays<field_bytes::kExponentMark>));
static_assert(Same<kAmpersands>(Plays<field_bytes::kAmpersand>));
static_assert(Same<kAmpersandFormBytes>(field_bytes::IsAmpersandFormByte));
static_assert(Same<kPoints>(Plays<field_bytes::kPoint>));
static_assert(Same<kSigns>(Plays<field_bytes::kSign>));
static_assert(Same<kDigits>(Plays<field_bytes::kDigit>));
static_assert(Same<kZeros>([](char c) { return c == '0'; }));
}  // namespace checks

// What every chunk is classified by, Vectors::Common. Vectors also gives the masks
// of ByteSets (Masks) and the unpaired CRs and LFs (Unpaired) for the 64 bytes at
// a pointer, and may read one byte before them.
struct CommonMasks {
  std::uint64_t decimal;     // digits, points and signs
  std::uint64_t terminator;  // commas and CRs
  std::uint64_t point;
  // Anything for the rules of the less common shapes to look at: bytes that are
  // no decimal byte, comma, CR or LF, and LFs and CRs that do not make a CR LF.
  std::uint64_t attention;
};

// Bit j set when the `kLength` bits up to j are all set, within the chunk.
template <int kLength>
constexpr std::uint64_t RunEnds(std::uint64_t bits) {
  static_assert(kLength == 30 || kLength == 39);
  const std::uint64_t run2 = bits & bits << 1;
  const std::uint64_t run4 = run2 & run2 << 2;
  const std::uint64_t run8 = run4 & run4 << 4;
  const std::uint64_t run16 = run8 & run8 << 8;
  if constexpr (kLength == 30) return run16 & run8 << 16 & run4 << 24 & run2 << 28;
  const std::uint64_t run32 = run16 & run16 << 16;
  return run32 & run4 << 32 & run2 << 36 & bits << 38;
}

// Every bit of a run of set bits in `runs` from the first of `seeds` in it (seeds
// lie within runs) to the run's end. `carried` says the run at the bottom goes on
// filled from the chunk before, and is set to whether the top one goes on.
inline std::uint64_t Fill(std::uint64_t runs, std::uint64_t seeds, std::uint64_t& carried) {
  // runs + seeds + carried: each seed's carry runs up through its run.
#if defined(__x86_64__)
  unsigned long long sum = 0;
  carried = _addcarry_u64(static_cast<unsigned char>(carried), runs, seeds, &sum);
#else
  std::uint64_t sum = 0;
  const bool seeds_carry = __builtin_add_overflow(runs, seeds, &sum);
  carried = (__builtin_add_overflow(sum, carried, &sum) || seeds_carry) ? 1 : 0;
#endif
  return ((sum ^ runs) | seeds) & runs;
}

// Bit j set when bit j - 1 of `bits` is, bit 0 from the chunk before.
inline std::uint64_t Before(std::uint64_t bits, std::uint64_t top_before) { return bits << 1 | top_before; }

inline std::uint64_t Top(std::uint64_t bits) { return bits >> 63; }

// What the rules of the less common shapes carry from one chunk to the next.
struct RareState {
  // Spaces between two fields' texts part them as a comma would, which the count
  // of commas and CRs would miss.
  std::uint64_t space_run_carried = 0;    // a run of spaces after a field's byte goes on
  std::uint64_t field_byte_ended = 0;     // the last byte before was no separator
  std::uint64_t mark_ended = 0;           // it was an exponent mark
  std::uint64_t exponent_carried = 0;     // the decimal bytes after a mark go on
  std::uint64_t nonzero_digit_ended = 0;  // and the last of them was a digit but 0
};

// What goes on from one chunk to the next.
struct ScanState {
  std::size_t terminators = 0;               // commas and CRs in the chunks before
  std::size_t whole_run = 0;                 // of them before their first point
  std::uint64_t point_carried = 0;           // and whether they hold one
  std::uint64_t last_decimal = 0;            // the decimal bytes of the chunk before
  std::uint64_t ampersand_text_carried = 0;  // an "&" form's text goes on
  bool rare_known = true;                    // `rare` is of the chunk before, not of an earlier one
  RareState rare;
  std::uint64_t pending = 0;  // the chunk before left something for the rare rules
};

// Given that the `terminators` commas and CRs before `plain_end` end the fields of
// whole plain records from the start on, the start of the last of those records.
inline std::size_t LastWholeRecordStart(std::string_view bytes, std::size_t plain_end, std::size_t terminators,
                                        int fields) {
  const auto per_record = static_cast<std::size_t>(fields);
  const std::size_t records = terminators / per_record;
  if (records < 2) return 0;
  // The terminator that ends the record before the last, counted from the back.
  std::size_t from_back = terminators - per_record * (records - 1) + 1;
  std::size_t at = plain_end;
  while (from_back > 0) {
    --at;
    if (field_bytes::CutOf(bytes[at]) == field_bytes::Cut::kComma ||
        field_bytes::CutOf(bytes[at]) == field_bytes::Cut::kCarriageReturn) {
      --from_back;
    }
  }
  return at + (field_bytes::CutOf(bytes[at]) == field_bytes::Cut::kCarriageReturn ? 2 : 1);
}

// The rules that only chunks with spaces, exponents, "&" forms or other bytes need.
template <typename Vectors>
std::uint64_t RareRules(const char* chunk, const CommonMasks& c, ScanState& s) {
  RareState& r = s.rare;
  if (!s.rare_known) {
    // Chunks without attention came between: their bytes were decimal bytes,
    // commas, CRs and LFs.
    r = RareState{};
    r.field_byte_ended = Top(s.last_decimal);
  }
  const auto [space, line_feed, any_mark, ampersand] =
      Vectors::template Masks<kSpaces, kLineFeeds, kMarks, kAmpersands>(chunk);
  std::uint64_t breaks = Vectors::Unpaired(chunk);
  const std::uint64_t separator = space | c.terminator | line_feed;
  const std::uint64_t field_byte = ~separator;

  // A run of spaces between two fields' bytes: the byte after it breaks the rule.
  if ((space | r.space_run_carried) != 0) {
    const std::uint64_t run_starts = (field_byte & space >> 1) << 1 | (r.field_byte_ended & space);
    std::uint64_t after_runs = 0;
    r.space_run_carried = __builtin_add_overflow(space, run_starts | r.space_run_carried, &after_runs) ? 1 : 0;
    breaks |= after_runs & ~space & field_byte;
  }

  // An "&" form's text runs from an "&" that starts a field's text over the bytes
  // that may stand in one. (Any other byte before an "&" breaks the rule itself.)
  std::uint64_t ampersand_text = 0;
  if ((ampersand | s.ampersand_text_carried) != 0) {
    const std::uint64_t text_before = s.ampersand_text_carried;
    ampersand_text = Fill(Vectors::template Masks<kAmpersandFormBytes>(chunk)[0], ampersand, s.ampersand_text_carried);
    breaks |= ampersand & Before(field_byte, r.field_byte_ended) & ~Before(ampersand_text, text_before);
  }
  r.field_byte_ended = Top(field_byte);

  // Outside "&" forms, nothing but decimal bytes, exponent marks and separators.
  const std::uint64_t marks = any_mark & ~ampersand_text;
  breaks |= ~(c.decimal | separator | marks) & ~ampersand_text;

  if ((marks | r.mark_ended | r.exponent_carried) != 0) {
    // The exponent: the decimal bytes after the mark, a sign first, then zeros and
    // one more digit at most.
    const auto [sign, zero] = Vectors::template Masks<kSigns, kZeros>(chunk);
    const std::uint64_t digit = c.decimal & ~c.point & ~sign;
    const std::uint64_t after_mark = Before(marks, r.mark_ended);
    const std::uint64_t exponent_before = r.exponent_carried;
    const std::uint64_t exponent = Fill(c.decimal, after_mark & c.decimal, r.exponent_carried);
    const std::uint64_t nonzero = exponent & digit & ~zero;
    breaks |= exponent & c.point;
    breaks |= exponent & sign & ~after_mark;
    breaks |= exponent & digit & Before(nonzero, r.nonzero_digit_ended);
    breaks |= marks & (Before(exponent, exponent_before) | after_mark);
    r.mark_ended = Top(marks);
    r.nonzero_digit_ended = Top(nonzero);

    // At most kLongestBeforeExponent decimal bytes before a mark.
    constexpr int kTooLong = kLongestBeforeExponent + 1;
    breaks |= marks & RunEnds<kTooLong>(c.decimal) << 1;
    // A run from the chunk before that holds it all is too long already.
    const int run_before = std::countl_one(s.last_decimal);
    const int leading = std::countr_one(c.decimal);
    if (leading < 64 && (marks >> leading & 1) != 0 && run_before + leading >= kTooLong) {
      breaks |= std::uint64_t{1} << leading;
    }
  } else {
    r.mark_ended = 0;
    r.nonzero_digit_ended = 0;
  }
  s.pending = r.space_run_carried | r.mark_ended | r.exponent_carried;
  s.rare_known = true;
  return breaks;
}

// Any run of 39 bits within a chunk holds bits 25 to 38.
inline constexpr std::uint64_t kEveryLongRunHolds = ((std::uint64_t{1} << 14) - 1) << 25;
static_assert(kLongestWholeRun + 1 == 39 && 64 - 39 == 25);

// No run of decimal bytes with more than kLongestWholeRun before its first point.
inline std::uint64_t WholeRunRule(std::uint64_t decimal, std::uint64_t points, ScanState& s) {
  constexpr std::size_t kTooLong = kLongestWholeRun + 1;
  const std::uint64_t whole = decimal & ~Fill(decimal, points & decimal, s.point_carried);
  const auto leading = static_cast<std::size_t>(std::countr_one(whole));
  std::uint64_t breaks = 0;
  if ((~whole & kEveryLongRunHolds) == 0 || s.whole_run + leading >= kTooLong) [[unlikely]] {
    breaks = RunEnds<kTooLong>(whole);
    if (s.whole_run > 0 && s.whole_run + leading >= kTooLong)
      breaks |= std::uint64_t{1} << (kTooLong - 1 - s.whole_run);
  }
  s.whole_run = whole == kAll ? s.whole_run + kChunk : static_cast<std::size_t>(std::countl_one(whole));
  return breaks;
}

// The rules for one chunk: the bits of the bytes that break them.
template <typename Vectors>
inline std::uint64_t ChunkBreaks(const char* chunk, const CommonMasks& c, ScanState& s) {
  std::uint64_t breaks = 0;
  if ((c.attention | s.pending) != 0) [[unlikely]] {
    breaks = RareRules<Vectors>(chunk, c, s);
  } else {
    // Such a chunk goes on with an "&" form's text only if it is all decimal bytes.
    s.ampersand_text_carried &= c.decimal == kAll ? 1 : 0;
    s.rare_known = false;
  }
  breaks |= WholeRunRule(c.decimal, c.point, s);
  s.last_decimal = c.decimal;
  return breaks;
}

// The start of the last whole plain record before the first byte that breaks the
// rule, which lies at `first` in the chunk at `base`.
template <typename Vectors>
std::size_t LastWholeRecordBefore(std::string_view bytes, int fields, std::size_t base, const CommonMasks& c,
                                  std::uint64_t breaks, const ScanState& s) {
  const int first = std::countr_zero(breaks);
  std::size_t end = base + static_cast<std::size_t>(first);
  std::size_t terminators =
      s.terminators + static_cast<std::size_t>(Vectors::CountBits(c.terminator & ((std::uint64_t{1} << first) - 1)));
  // A CR whose LF is missing is found at the byte after it; it ends no field.
  if (end > 0 && field_bytes::CutOf(bytes[end - 1]) == field_bytes::Cut::kCarriageReturn &&
      (end == bytes.size() || field_bytes::CutOf(bytes[end]) != field_bytes::Cut::kLineFeed)) {
    --end;
    --terminators;
  }
  return LastWholeRecordStart(bytes, end, terminators, fields);
}

// The scan: where the first byte that breaks the rule lies, and then the start of
// the last whole plain record before it.
template <typename Vectors>
inline std::size_t SupersededLength(std::string_view bytes, int fields) {
  ScanState s;
  // The first chunk and the last are copied, so that one byte before each and the
  // bytes after the end can be read; those read as NULs, which break the rule.
  std::array<char, 1 + kChunk> edge;
  const auto copied = [&](std::size_t base) {
    edge.fill('\0');
    if (base > 0) edge[0] = bytes[base - 1];
    const std::size_t count = std::min(kChunk, bytes.size() - base);
    if (count > 0) std::memcpy(edge.data() + 1, bytes.data() + base, count);
    return edge.data() + 1;
  };
  std::size_t base = 0;
  for (const char* chunk = copied(0);; chunk = base + kChunk <= bytes.size() ? bytes.data() + base : copied(base)) {
    const CommonMasks c = Vectors::Common(chunk);
    if (const std::uint64_t breaks = ChunkBreaks<Vectors>(chunk, c, s); breaks != 0) {
      return LastWholeRecordBefore<Vectors>(bytes, fields, base, c, breaks, s);
    }
    s.terminators += static_cast<std::size_t>(Vectors::CountBits(c.terminator));
    base += kChunk;
  }
}

}  // namespace seqio::plain_masks
