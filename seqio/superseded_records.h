#pragma once

#include <cstddef>
#include <string_view>

namespace seqio {

// The longest field a plain record holds: 38 digits stand for less than 10^38,
// which a Single holds; 39 may not.
inline constexpr std::size_t kLongestPlainField = 38;

// How many of `bytes`, from their start, a reader that stores every record's
// fields in the same variables may pass over without reading: the run of records
// each of which is followed in `bytes` by a record whose reading surely can
// neither fail nor ask the host for more bytes (`fields` fields, each as
// SafeFieldEnd allows), so that it overwrites all of the passed record's values.
// The last record of the run is never passed over.
std::size_t SupersededRecordsLength(std::string_view bytes, int fields);

// The same for plain records only, the common shapes, 64 bytes at a time where
// the machine has vector instructions: `fields` fields, each of at most 38
// digits, points and signs, with spaces before or after it, and each ended by a
// comma or CR LF.
std::size_t SupersededPlainRecordsLength(std::string_view bytes, int fields);

// The plain records again, a byte at a time: for machines without vector
// instructions, and the reference that the vector form is checked against.
std::size_t SupersededPlainRecordsLengthByteAtATime(std::string_view bytes, int fields);

}  // namespace seqio
