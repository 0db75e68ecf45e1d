#pragma once

#include <cstdint>
#include <optional>

namespace seqio {

// The double nearest to significand × 10^exponent, where the significand has
// `digit_count` digits and no leading zero; nothing when that lies beyond the
// largest double (a value just below it is far beyond a Single, whose rounding
// fails in turn). A value too small for a double is 0.
std::optional<double> DecimalToDouble(std::uint64_t significand, int digit_count, int exponent);

}  // namespace seqio
