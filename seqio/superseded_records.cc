#include "seqio/superseded_records.h"

#include "seqio/plain_record_vectors.h"
#include "seqio/plain_records.h"
#include "seqio/record_runs.h"
#include "seqio/safe_fields.h"

namespace seqio {
namespace {

std::size_t SafeRecordEnd(std::string_view bytes, std::size_t at, int fields) {
  for (int field = 0; field < fields && at != kNoWholeRecord; ++field) at = SafeFieldEnd(bytes, at);
  return at;
}

}  // namespace

std::size_t SupersededRecordsLength(std::string_view bytes, int fields) {
  if (fields <= 0) return 0;
    // Plain records are found many times faster by the vector scan; the scan a field
    // at a time goes on from the last of them. A byte at a time, the plain scan would
    // only do again what the field scan does.
#if defined(QTBOARD_PLAIN_VECTORS)
  const std::size_t plain = SupersededPlainRecordsLength(bytes, fields);
#else
  const std::size_t plain = 0;
#endif
  return LastRecordOfRun(plain, [&](std::size_t at) { return SafeRecordEnd(bytes, at, fields); });
}

}  // namespace seqio
