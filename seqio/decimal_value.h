#pragma once

#include <cstdint>

namespace seqio {

// The double nearest to significand × 10^exponent, where the significand has
// `digit_count` digits and no leading zero. Error 6 beyond the largest double (a
// value just below it is far beyond a Single, whose rounding raises 6 in turn); a
// value too small for a double is 0.
double DecimalToDouble(std::uint64_t significand, int digit_count, int exponent);

}  // namespace seqio
