#pragma once

#include <cstddef>
#include <string_view>

namespace seqio {

// Where a field that starts at `at` in `bytes` ends, its terminator included, when
// cutting and converting it surely can neither fail nor ask the host for more
// bytes; npos when that is not sure. Such a field is leading spaces, then a
// decimal number of at most 38 digits before its first point, with or without an
// exponent that keeps it below 10^38, or an "&" form with no "%" in it, and then a
// comma, CR LF, or spaces (and perhaps one comma or CR LF after them), all within
// `bytes`. Nothing that is not sure passes: a field this turns down may still be
// read without error.
std::size_t SafeFieldEnd(std::string_view bytes, std::size_t at);

}  // namespace seqio
