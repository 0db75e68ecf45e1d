#include "host/plain_terminal_text.h"

#include "host/code_page_437.h"

namespace host {

std::string ForPlainTerminal(std::string_view text, const PlainTextForm& form) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<std::uint8_t>(text[i]);
    if (code == '\r' && form.line_feed_returns && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (form.utf8 && code >= 127) {
      AppendUtf8(out, CodePage437ToUnicode(code));
    } else {
      out.push_back(static_cast<char>(code));
    }
  }
  return out;
}

}  // namespace host
