#pragma once

#include "seqio/field_text.h"
#include "seqio/number_conversion.h"
#include "seqio/read_block.h"

namespace seqio {

// Cuts the next field and its terminator from `block` and converts it; the
// conversion's error is left to the caller to raise, after the whole field is cut.
// A field that lies in the buffered bytes is cut and converted there, a plain
// decimal in the one pass that converts it; only one that runs past them or holds
// an LF or a NUL is cut a byte at a time into `field`. Error 62 when the file ends
// before anything but spaces.
Conversion ReadField(ReadBlock& block, FieldText& field);

}  // namespace seqio
