#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "seqio/field_bytes.h"

namespace seqio {

// Plain records: the shapes of record that quote files hold, which are passed over
// many times faster than a field at a time. Each field of one is spaces, its text,
// spaces, then a comma or CR LF. The text is an "&" and bytes that may stand in an
// "&" form (printable, no "%"), or a decimal: digits, points and signs, perhaps
// then an exponent mark, a sign, zeros and one more digit, so that the exponent is
// at most 9, with the mark after at most 29 decimal bytes. No run of digits, points
// and signs in either holds more than 38 bytes before its first point. So every
// plain field is one that SafeFieldEnd vouches for, and the scan that finds them
// can run on bit masks of 64 bytes at a time.
inline constexpr int kLongestWholeRun = field_bytes::kHighestSafeOrder;
inline constexpr int kLargestPlainExponent = 9;
inline constexpr int kLongestBeforeExponent = field_bytes::kHighestSafeOrder - kLargestPlainExponent;

// The forms of the scan: a byte at a time, the reference the others are checked
// against, and two vector forms, chosen by what the processor has.
enum class PlainScan { kByteAtATime, kSse2, kAvx2 };

// The forms this machine runs, the fastest last.
std::span<const PlainScan> PlainScansHere();

// How many of `bytes`, from their start, a reader that stores every record's
// fields in the same variables may pass over without reading: the run of plain
// records of `fields` fields each of which a whole plain record follows in
// `bytes`. The last record of the run is never passed over.
std::size_t SupersededPlainRecordsLength(std::string_view bytes, int fields, PlainScan scan);

// The same by the fastest form this machine runs.
std::size_t SupersededPlainRecordsLength(std::string_view bytes, int fields);

}  // namespace seqio
