#pragma once

#include <string_view>

namespace seqio {

// What can be wrong with a field's number: a value too large for a Single, or a
// "%" or "&" mark that does not fit it.
enum class ConversionError : unsigned char { kNone, kOverflow, kTypeMismatch };

// What converting a field's text gave, in the manner of from_chars: where the
// number and its type mark end, the Single, and what is wrong with it. Nothing
// here raises or throws; the reader raises the error.
struct Conversion {
  const char* stopped;
  float value;
  ConversionError error;
};

// The Single a field's text stands for: an "&H", "&O" or "&" form, or a decimal
// number, with an optional type mark; whatever follows is ignored, and text that
// is no number reads as 0.
Conversion ConvertField(std::string_view field);

// The plain decimal at the start of `text`: an optional sign, then digits with at
// most one point, nothing between them; it stops at the first other character. When
// that character ends the field, this is what ConvertField gives for the field.
Conversion ConvertPlainDecimal(std::string_view text);

}  // namespace seqio
