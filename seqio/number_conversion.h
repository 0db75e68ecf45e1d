#pragma once

#include <string_view>

namespace seqio {

// The Single a field's text stands for: an "&H", "&O" or "&" form, or a decimal
// number, with an optional type mark; whatever follows is ignored, and text that
// is no number reads as 0. Error 6 for a value too large for a Single, 13 for a
// "%" or "&" mark that does not fit the number.
float ConvertField(std::string_view field);

}  // namespace seqio
