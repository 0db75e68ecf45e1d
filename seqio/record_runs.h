#pragma once

#include <cstddef>
#include <string_view>

namespace seqio {

inline constexpr std::size_t kNoWholeRecord = std::string_view::npos;

// The start of the last record of the run of records from `start` on that
// `record_end` finds whole, each followed by the next: `record_end` gives where
// the record at an offset ends, or kNoWholeRecord. Every record of the run but the
// last is one that the next surely overwrites; `start` when there are none.
template <typename RecordEnd>
std::size_t LastRecordOfRun(std::size_t start, RecordEnd record_end) {
  std::size_t latest_start = start;
  std::size_t latest_end = record_end(start);
  if (latest_end == kNoWholeRecord) return start;
  for (std::size_t next_end; (next_end = record_end(latest_end)) != kNoWholeRecord;) {
    latest_start = latest_end;
    latest_end = next_end;
  }
  return latest_start;
}

}  // namespace seqio
