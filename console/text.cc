/*
 * Builds and compares byte strings, checking arguments before they are converted.
 */
#include "console/text.h"

#include "base/run_time_error.h"

namespace console {

Text RepeatChar(int count, int code) {
  // A negative count must stop here: as a size_t it would be huge.
  if (code < 0 || code > 255 || count < 0) base::RaiseRunTimeError(base::ErrorNumber::kIllegalFunctionCall);
  return Text(static_cast<std::size_t>(count), static_cast<char>(code));
}

bool TextEquals(std::string_view a, std::string_view b) { return a == b; }

}  // namespace console
