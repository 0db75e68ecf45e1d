#include "seqio/superseded_records.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "seqio/safe_fields.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace seqio {
namespace {

constexpr std::size_t kNotPlain = std::string_view::npos;

// Digits, points and signs: no mix of them makes a type mark, an exponent or a
// blank, so a field of them converts without error whatever their order.
constexpr std::array<bool, 256> kPlainFieldBytes = [] {
  std::array<bool, 256> plain{};
  for (char c = '0'; c <= '9'; ++c) plain[static_cast<std::uint8_t>(c)] = true;
  plain['.'] = plain['+'] = plain['-'] = true;
  return plain;
}();

std::size_t SkipSpaces(std::string_view bytes, std::size_t at) {
  while (at < bytes.size() && bytes[at] == ' ') ++at;
  return at;
}

// Where the plain record that starts at `at` ends, or kNotPlain.
std::size_t PlainRecordEnd(std::string_view bytes, std::size_t at, int fields) {
  for (int field = 0; field < fields; ++field) {
    at = SkipSpaces(bytes, at);
    const std::size_t limit = std::min(bytes.size(), at + kLongestPlainField + 1);
    while (at < limit && kPlainFieldBytes[static_cast<std::uint8_t>(bytes[at])]) ++at;
    if (at == limit) return kNotPlain;  // too long, or runs past the bytes
    at = SkipSpaces(bytes, at);
    if (at == bytes.size()) return kNotPlain;
    if (bytes[at] == ',') {
      ++at;
    } else if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') {
      at += 2;
    } else {
      return kNotPlain;
    }
  }
  return at;
}

bool IsTerminator(char byte) { return byte == ',' || byte == '\r'; }

// Given that the `terminators` commas and CRs before `plain_end` end the fields of
// whole plain records from the start on, the start of the last of those records.
std::size_t LastWholeRecordStart(std::string_view bytes, std::size_t plain_end, std::size_t terminators, int fields) {
  const std::size_t per_record = static_cast<std::size_t>(fields);
  const std::size_t records = terminators / per_record;
  if (records < 2) return 0;
  // The terminator that ends the record before the last, counted from the back.
  std::size_t from_back = terminators - per_record * (records - 1) + 1;
  std::size_t at = plain_end;
  while (from_back > 0) {
    --at;
    if (IsTerminator(bytes[at])) --from_back;
  }
  return at + (bytes[at] == '\r' ? 2 : 1);
}

#if defined(__SSE2__)

constexpr std::size_t kChunk = 64;

// One bit per byte of a 64-byte chunk, the first byte in the lowest bit.
struct ChunkClasses {
  std::uint64_t plain = 0;
  std::uint64_t comma = 0;
  std::uint64_t carriage_return = 0;
  std::uint64_t line_feed = 0;
  std::uint64_t space = 0;
};

std::uint64_t BitsOf(__m128i lanes, int quarter) {
  return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(lanes))} << (16 * quarter);
}

ChunkClasses Classify(const char* chunk) {
  ChunkClasses classes;
  for (int quarter = 0; quarter < 4; ++quarter) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk + 16 * quarter));
    const __m128i comma = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(','));
    // '+' to '9' less ',' and '/'; bytes from 0x80 on compare as negative.
    const __m128i in_range =
        _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('+' - 1)), _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1)));
    const __m128i not_plain = _mm_or_si128(comma, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('/')));
    classes.plain |= BitsOf(_mm_andnot_si128(not_plain, in_range), quarter);
    classes.comma |= BitsOf(comma, quarter);
    classes.carriage_return |= BitsOf(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')), quarter);
    classes.line_feed |= BitsOf(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')), quarter);
    classes.space |= BitsOf(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')), quarter);
  }
  return classes;
}

// Without a popcount instruction in the baseline, std::popcount is a library call.
int CountBits(std::uint64_t bits) {
  bits -= bits >> 1 & 0x5555555555555555;
  bits = (bits & 0x3333333333333333) + (bits >> 2 & 0x3333333333333333);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;
  return static_cast<int>(bits * 0x0101010101010101 >> 56);
}

// Bit i set when the 39 bits from i up are all set: a field too long to be plain.
std::uint64_t LongRunStarts(std::uint64_t plain) {
  static_assert(kLongestPlainField + 1 == 39);
  const std::uint64_t run2 = plain & plain >> 1;
  const std::uint64_t run4 = run2 & run2 >> 2;
  const std::uint64_t run8 = run4 & run4 >> 4;
  const std::uint64_t run16 = run8 & run8 >> 8;
  const std::uint64_t run32 = run16 & run16 >> 16;
  return run32 & run4 >> 32 & run2 >> 36 & plain >> 38;
}

// Spaces between the end of one number and the start of the next separate two
// fields as a comma would, which the count of commas and CRs would miss: such
// records are left to the scan a field at a time. Tells where a run of spaces that
// follows a number ends in a number, carrying runs over from the chunk before.
class SpaceSeparation {
 public:
  std::uint64_t NumbersAfterSpaces(const ChunkClasses& c) {
    // One more at the first space of each run that follows a number: the carry
    // runs through the spaces and lands on the byte after them.
    const std::uint64_t run_starts = (c.plain & c.space >> 1) << 1 | (number_ended_chunk_ & c.space & 1);
    std::uint64_t sum = 0;
    const bool out = __builtin_add_overflow(c.space, run_starts | run_carried_, &sum);
    run_carried_ = out ? 1 : 0;
    number_ended_chunk_ = c.plain >> 63;
    return sum & ~c.space & c.plain;
  }

 private:
  std::uint64_t run_carried_ = 0;
  std::uint64_t number_ended_chunk_ = 0;
};

// Finds where the plain bytes end (the first byte that is no digit, point, sign,
// space, comma or CR LF, that lies in a field too long, or that starts a number
// which spaces alone part from the one before) 64 bytes at a time, and counts the
// commas and CRs before it.
std::size_t VectorSupersededRecordsLength(std::string_view bytes, int fields) {
  std::size_t terminators = 0;
  std::size_t plain_run = 0;  // plain bytes at the end of the chunks before
  std::uint64_t carried_carriage_return = 0;
  SpaceSeparation separation;
  for (std::size_t base = 0;; base += kChunk) {
    // The bytes past the end read as NULs, which are not plain.
    std::array<char, kChunk> padded{};
    const char* chunk = bytes.data() + base;
    if (bytes.size() - base < kChunk) {
      if (bytes.size() > base) std::memcpy(padded.data(), chunk, bytes.size() - base);
      chunk = padded.data();
    }
    const ChunkClasses c = Classify(chunk);
    const std::uint64_t line_feed_due = c.carriage_return << 1 | carried_carriage_return;
    carried_carriage_return = c.carriage_return >> 63;
    const std::uint64_t missing_line_feed = line_feed_due & ~c.line_feed;
    if ((missing_line_feed & 1) != 0) {
      // The chunk before ended with a CR that no LF follows.
      return LastWholeRecordStart(bytes, base - 1, terminators - 1, fields);
    }
    const std::size_t leading_plain = static_cast<std::size_t>(std::countr_one(c.plain));
    if (plain_run + leading_plain > kLongestPlainField) {
      return LastWholeRecordStart(bytes, base - plain_run, terminators, fields);
    }
    const std::uint64_t not_plain = ~(c.plain | c.comma | c.carriage_return | c.line_feed | c.space) |
                                    (c.line_feed & ~line_feed_due) | missing_line_feed >> 1 | LongRunStarts(c.plain) |
                                    separation.NumbersAfterSpaces(c);
    const std::uint64_t ends = c.comma | c.carriage_return;
    if (not_plain != 0) {
      const int first = std::countr_zero(not_plain);
      const std::uint64_t before = (std::uint64_t{1} << first) - 1;
      return LastWholeRecordStart(bytes, base + static_cast<std::size_t>(first),
                                  terminators + static_cast<std::size_t>(CountBits(ends & before)), fields);
    }
    terminators += static_cast<std::size_t>(CountBits(ends));
    plain_run = c.plain == ~std::uint64_t{0} ? plain_run + kChunk : static_cast<std::size_t>(std::countl_one(c.plain));
  }
}

#endif

// The run of records from the start each of which a record that `record_end`
// finds whole follows; `record_end` gives where the record at an offset ends, or
// kNotPlain.
template <typename RecordEnd>
std::size_t SupersededLength(std::size_t start, RecordEnd record_end) {
  std::size_t latest_start = start;
  std::size_t latest_end = record_end(start);
  if (latest_end == kNotPlain) return start;
  for (std::size_t next_end; (next_end = record_end(latest_end)) != kNotPlain;) {
    latest_start = latest_end;
    latest_end = next_end;
  }
  return latest_start;
}

std::size_t SafeRecordEnd(std::string_view bytes, std::size_t at, int fields) {
  for (int field = 0; field < fields && at != kNotPlain; ++field) at = SafeFieldEnd(bytes, at);
  return at;
}

}  // namespace

std::size_t SupersededPlainRecordsLengthByteAtATime(std::string_view bytes, int fields) {
  if (fields <= 0) return 0;
  return SupersededLength(0, [&](std::size_t at) { return PlainRecordEnd(bytes, at, fields); });
}

std::size_t SupersededPlainRecordsLength(std::string_view bytes, int fields) {
  if (fields <= 0) return 0;
#if defined(__SSE2__)
  return VectorSupersededRecordsLength(bytes, fields);
#else
  return SupersededPlainRecordsLengthByteAtATime(bytes, fields);
#endif
}

std::size_t SupersededRecordsLength(std::string_view bytes, int fields) {
  if (fields <= 0) return 0;
  // Plain records are found many times faster; the scan a field at a time goes on
  // from the last of them.
  const std::size_t plain = SupersededPlainRecordsLength(bytes, fields);
  return SupersededLength(plain, [&](std::size_t at) { return SafeRecordEnd(bytes, at, fields); });
}

}  // namespace seqio
