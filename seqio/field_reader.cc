#include "seqio/field_reader.h"

#include "seqio/field_bytes.h"
#include "seqio/field_cutter.h"

namespace seqio {
namespace {

using field_bytes::Cut;

bool EndsField(Cut cut) { return cut == Cut::kComma || cut == Cut::kSpace || cut == Cut::kCarriageReturn; }

// The field ended at buffered byte `at`; that byte and whatever else belongs to
// its terminator are consumed.
void ConsumeTerminator(ReadBlock& block, std::size_t at, Cut cut) {
  block.Consume(at + 1);
  if (cut == Cut::kCarriageReturn) cutting::ConsumeLineFeed(block);
  if (cut == Cut::kSpace) cutting::ConsumeSpaceTerminator(block);
}

}  // namespace

Conversion ReadField(ReadBlock& block, FieldText& field) {
  using field_bytes::CutOf;
  const std::string_view buffered = block.Buffered();
  std::size_t start = 0;
  while (start < buffered.size() && CutOf(buffered[start]) == Cut::kSpace) ++start;
  if (start < buffered.size()) {
    const Conversion plain = ConvertPlainDecimal(buffered.substr(start));
    std::size_t end = static_cast<std::size_t>(plain.stopped - buffered.data());
    if (end < buffered.size() && EndsField(CutOf(buffered[end]))) {
      ConsumeTerminator(block, end, CutOf(buffered[end]));
      return plain;
    }
    // An LF or a NUL makes the cut depend on more than the field's bytes: those
    // fields are cut a byte at a time.
    while (end < buffered.size() && CutOf(buffered[end]) == Cut::kKept) ++end;
    if (end < buffered.size() && EndsField(CutOf(buffered[end]))) {
      const Conversion any = ConvertField(buffered.substr(start, end - start));
      ConsumeTerminator(block, end, CutOf(buffered[end]));
      return any;
    }
  }
  CutField(block, field);
  return ConvertField(field.view());
}

}  // namespace seqio
