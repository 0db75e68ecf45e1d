/*
 * Uppercases a copy one byte at a time, so the length stays the same.
 */
#include "base/ascii.h"

namespace base {

std::string ToUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = ToUpper(c);
  return upper;
}

}  // namespace base
