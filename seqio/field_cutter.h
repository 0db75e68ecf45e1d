#pragma once

#include <concepts>

#include "base/run_time_error.h"
#include "seqio/field_bytes.h"
#include "seqio/field_text.h"
#include "seqio/read_block.h"

namespace seqio {

// Where fields are cut from: a byte at a time, with one byte of put-back.
template <typename Source>
concept ByteSource = requires(Source source) {
  { source.Next() } -> std::same_as<int>;
  source.PutBack();
};

namespace cutting {

using field_bytes::Cut;

// What `byte` (a byte or kEndOfFile) does to a field; the end of the file ends it
// as a comma does.
inline Cut CutOf(int byte) { return byte == kEndOfFile ? Cut::kComma : field_bytes::CutOf(static_cast<char>(byte)); }

// After a CR that ends a field: an LF right after it belongs to the same line end.
template <ByteSource Source>
void ConsumeLineFeed(Source& source) {
  const int byte = source.Next();
  if (byte != kEndOfFile && CutOf(byte) != Cut::kLineFeed) source.PutBack();
}

// After a space that ends a field: the spaces up to the next item and one comma or
// line end are the field's terminator too.
template <ByteSource Source>
void ConsumeSpaceTerminator(Source& source) {
  int byte = source.Next();
  while (CutOf(byte) == Cut::kSpace) byte = source.Next();
  switch (CutOf(byte)) {
    case Cut::kComma:  // or the end of the file
      return;
    case Cut::kCarriageReturn:
      ConsumeLineFeed(source);
      return;
    default:
      source.PutBack();
  }
}

}  // namespace cutting

// Cuts the next field and its terminator from `source` into `field`. Error 62 when
// the file ends before anything but spaces.
template <ByteSource Source>
void CutField(Source& source, FieldText& field) {
  using cutting::Cut;
  field.Clear();
  int byte = source.Next();
  while (cutting::CutOf(byte) == Cut::kSpace) byte = source.Next();
  if (byte == kEndOfFile) base::RaiseRunTimeError(base::ErrorNumber::kInputPastEndOfFile);

  // An LF does not end a field, and a CR right after one belongs to it.
  bool after_line_feed = false;
  for (;; byte = source.Next()) {
    switch (cutting::CutOf(byte)) {
      case Cut::kComma:  // or the end of the file
        return;
      case Cut::kSpace:
        cutting::ConsumeSpaceTerminator(source);
        return;
      case Cut::kCarriageReturn:
        if (after_line_feed) {
          after_line_feed = false;
          continue;
        }
        cutting::ConsumeLineFeed(source);
        return;
      case Cut::kLineFeed:
        field.Append(static_cast<std::uint8_t>(byte));
        after_line_feed = true;
        continue;
      case Cut::kDropped:
        after_line_feed = false;
        continue;
      case Cut::kKept:
        field.Append(static_cast<std::uint8_t>(byte));
        after_line_feed = false;
    }
  }
}

}  // namespace seqio
