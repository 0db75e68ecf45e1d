#pragma once

#include <cstddef>
#include <string_view>

namespace seqio {

// How many of `bytes`, from their start, a reader that stores every record's
// fields in the same variables may pass over without reading: the run of records
// each of which is followed in `bytes` by a record whose reading surely can
// neither fail nor ask the host for more bytes (`fields` fields, each as
// SafeFieldEnd allows), so that it overwrites all of the passed record's values.
// The last record of the run is never passed over.
std::size_t SupersededRecordsLength(std::string_view bytes, int fields);

}  // namespace seqio
