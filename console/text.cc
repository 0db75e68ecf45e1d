#include "console/text.h"

#include "frame/run_time_error.h"

namespace console {

Text RepeatChar(int count, int code) {
  if (code < 0 || code > 255 || count < 0) frame::RaiseRunTimeError(5);
  return Text(static_cast<std::size_t>(count), static_cast<char>(code));
}

Text ToUpper(std::string_view text) {
  Text upper(text);
  for (char& c : upper) c = ToUpper(c);
  return upper;
}

bool TextEquals(std::string_view a, std::string_view b) { return a == b; }

}  // namespace console
