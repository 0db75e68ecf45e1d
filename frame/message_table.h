#pragma once

#include <string_view>

namespace frame {

// The text of a run-time error number, or "Unprintable error" for one without.
std::string_view MessageText(int number);

}  // namespace frame
