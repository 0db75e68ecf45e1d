/*
 * Converts text byte by byte, dropping a CR where the terminal will supply it and sending each
 * other code through AppendCharacter.
 */
#include "host/plain_terminal_text.h"

#include <cstdint>
#include <optional>

#include "host/code_page_437.h"
#include "host/line_drawing.h"

namespace host {
namespace {

void AppendCharacter(std::string& out, std::uint8_t code, const PlainTextForm& form) {
  // Below 127 every charset a caller's terminal uses agrees with code page 437.
  if (code < 127 || form.encoding == CharacterEncoding::kCodePage437) {
    out.push_back(static_cast<char>(code));
    return;
  }
  const char32_t character = CodePage437ToUnicode(code);
  if (form.encoding == CharacterEncoding::kUtf8) {
    AppendUtf8(out, character);
    return;
  }
  // An empty entry, or a table too short for the code, means falling back to ASCII.
  if (code < form.locale_bytes.size() && !form.locale_bytes[code].empty()) {
    out += form.locale_bytes[code];
    return;
  }
  const std::optional<char> letter = LineDrawingLetter(character);
  out.push_back(letter ? LineDrawingStandIn(*letter) : '?');
}

}  // namespace

std::string ForPlainTerminal(std::string_view text, const PlainTextForm& form) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<std::uint8_t>(text[i]);
    // "\r\n" goes out as "\n", which the terminal turns back into CR LF; a CR without a line feed
    // after it is kept.
    if (code == '\r' && form.line_feed_returns && i + 1 < text.size() && text[i + 1] == '\n') continue;
    AppendCharacter(out, code, form);
  }
  return out;
}

}  // namespace host
