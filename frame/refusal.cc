/*
 * Makes text from outside fit to stand in a one-line message, quoting it and escaping it byte by
 * byte.
 */
#include "frame/refusal.h"

namespace frame {
namespace {

constexpr std::size_t kLongestShown = 60;

}  // namespace

std::string QuotedForMessage(std::string_view text) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string quoted = "'";
  for (const char c : text.substr(0, kLongestShown)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      quoted += c;
    } else {
      quoted += "\\x";
      quoted += kHexDigits[byte >> 4];
      quoted += kHexDigits[byte & 0xF];
    }
  }
  // The limit counts bytes of text, not the escapes written for them.
  if (text.size() > kLongestShown) quoted += "...";
  return quoted + "'";
}

}  // namespace frame
