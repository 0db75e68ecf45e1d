#include "seqio/plain_records.h"

#include <array>
#include <cstdint>

#include "seqio/field_bytes.h"
#include "seqio/plain_record_vectors.h"
#include "seqio/record_runs.h"

namespace seqio {
namespace {

using field_bytes::Cut;
using field_bytes::CutOf;
using field_bytes::Is;

constexpr std::size_t kNotPlain = kNoWholeRecord;

std::size_t SkipSpaces(std::string_view bytes, std::size_t at) {
  while (at < bytes.size() && CutOf(bytes[at]) == Cut::kSpace) ++at;
  return at;
}

// Follows the runs of decimal bytes a text holds, each of which may hold at most
// kLongestWholeRun bytes before its first point.
class DecimalRuns {
 public:
  // False when `byte` makes its run break the rule.
  bool Take(char byte) {
    if (!field_bytes::IsDecimalByte(byte)) {
      whole_ = 0;
      point_ = false;
      return true;
    }
    point_ |= Is(byte, field_bytes::kPoint);
    return point_ || ++whole_ <= kLongestWholeRun;
  }

 private:
  int whole_ = 0;
  bool point_ = false;
};

// The text of an "&" form from the byte after its "&".
std::size_t AmpersandTextEnd(std::string_view bytes, std::size_t at) {
  DecimalRuns runs;
  for (; at < bytes.size() && field_bytes::IsAmpersandFormByte(bytes[at]); ++at) {
    if (!runs.Take(bytes[at])) return kNotPlain;
  }
  return at;
}

// A decimal, with the exponent a plain field may have.
std::size_t DecimalTextEnd(std::string_view bytes, std::size_t at) {
  const std::size_t start = at;
  DecimalRuns runs;
  for (; at < bytes.size() && field_bytes::IsDecimalByte(bytes[at]); ++at) {
    if (!runs.Take(bytes[at])) return kNotPlain;
  }
  if (at == bytes.size() || !Is(bytes[at], field_bytes::kExponentMark)) return at;
  if (at - start > kLongestBeforeExponent) return kNotPlain;
  // The exponent: a sign, zeros, then at most one more digit; a run of decimal
  // bytes without a point too.
  const std::size_t exponent = ++at;
  if (at < bytes.size() && Is(bytes[at], field_bytes::kSign)) ++at;
  while (at < bytes.size() && bytes[at] == '0') ++at;
  if (at < bytes.size() && Is(bytes[at], field_bytes::kDigit)) ++at;
  if (at - exponent > kLongestWholeRun) return kNotPlain;
  return at;
}

// Where the plain field from `at` ends, its terminator included, or kNotPlain.
std::size_t PlainFieldEnd(std::string_view bytes, std::size_t at) {
  at = SkipSpaces(bytes, at);
  if (at < bytes.size() && Is(bytes[at], field_bytes::kAmpersand)) {
    at = AmpersandTextEnd(bytes, at + 1);
  } else {
    at = DecimalTextEnd(bytes, at);
  }
  if (at == kNotPlain) return kNotPlain;
  at = SkipSpaces(bytes, at);
  if (at == bytes.size()) return kNotPlain;
  if (CutOf(bytes[at]) == Cut::kComma) return at + 1;
  if (CutOf(bytes[at]) == Cut::kCarriageReturn && at + 1 < bytes.size() && CutOf(bytes[at + 1]) == Cut::kLineFeed) {
    return at + 2;
  }
  return kNotPlain;
}

std::size_t PlainRecordEnd(std::string_view bytes, std::size_t at, int fields) {
  for (int field = 0; field < fields && at != kNotPlain; ++field) at = PlainFieldEnd(bytes, at);
  return at;
}

}  // namespace

std::span<const PlainScan> PlainScansHere() {
#if defined(QTBOARD_PLAIN_VECTORS)
  static constexpr std::array kWithAvx2{PlainScan::kByteAtATime, PlainScan::kSse2, PlainScan::kAvx2};
  static const std::span<const PlainScan> here = plain_vectors::ProcessorHasAvx2()
                                                     ? std::span<const PlainScan>(kWithAvx2)
                                                     : std::span<const PlainScan>(kWithAvx2).first(2);
  return here;
#else
  static constexpr std::array kScalar{PlainScan::kByteAtATime};
  return kScalar;
#endif
}

std::size_t SupersededPlainRecordsLength(std::string_view bytes, int fields, PlainScan scan) {
  if (fields <= 0) return 0;
  switch (scan) {
#if defined(QTBOARD_PLAIN_VECTORS)
    case PlainScan::kSse2:
      return plain_vectors::SupersededLengthSse2(bytes, fields);
    case PlainScan::kAvx2:
      if (plain_vectors::ProcessorHasAvx2()) return plain_vectors::SupersededLengthAvx2(bytes, fields);
      break;
#else
    case PlainScan::kSse2:
    case PlainScan::kAvx2:
#endif
    case PlainScan::kByteAtATime:
      break;
  }
  return LastRecordOfRun(0, [&](std::size_t at) { return PlainRecordEnd(bytes, at, fields); });
}

std::size_t SupersededPlainRecordsLength(std::string_view bytes, int fields) {
  static const PlainScan fastest = PlainScansHere().back();
  return SupersededPlainRecordsLength(bytes, fields, fastest);
}

}  // namespace seqio
