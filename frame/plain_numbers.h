#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace frame {

// Decimal digits only (no sign, no spaces), at most 2^31 - 1.
std::optional<int> ParseWholeNumber(std::string_view text);

// A number of minutes such as "5", "0.05" or ".5" (digits with at most one
// decimal point), at most 2^31 - 1 minutes, to the nearest millisecond.
std::optional<std::chrono::milliseconds> ParseMinutes(std::string_view text);

}  // namespace frame
