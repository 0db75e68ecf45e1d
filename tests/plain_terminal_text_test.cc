#include "host/plain_terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using host::ForPlainTerminal;
using host::PlainTextForm;

using host::CharacterEncoding;

PlainTextForm Form(CharacterEncoding encoding, bool line_feed_returns) {
  PlainTextForm form;
  form.encoding = encoding;
  form.line_feed_returns = line_feed_returns;
  return form;
}

TEST(PlainTerminalText, CharactersAsTheLocaleTakesThemAndOneCrLfPerLineEnd) {
  constexpr auto kUtf8 = CharacterEncoding::kUtf8;
  constexpr auto kCodePage437 = CharacterEncoding::kCodePage437;
  const struct {
    std::string text;
    PlainTextForm form;
    std::string sent;
  } cases[] = {
      // A code page 437 terminal: the bytes themselves.
      {"OPEN \xC4\xB3\r\n", Form(kCodePage437, false), "OPEN \xC4\xB3\r\n"},
      // UTF-8: the rule, a vertical line, the house of code 127; ASCII as it is.
      {"\xC4\xB3\x7F"
       "a~",
       Form(kUtf8, false), "\u2500\u2502\u2302a~"},
      // The terminal adds the CR to a line feed itself.
      {"a\r\nb\r\n\r\n", Form(kCodePage437, true), "a\nb\n\n"},
      {"\xC4\r\n", Form(kUtf8, true), "\u2500\n"},
      // Only a CR before a line feed is left to the terminal.
      {"a\rb\r", Form(kUtf8, true), "a\rb\r"},
      {"\r\r\n", Form(kCodePage437, true), "\r\n"},
      // Other control codes go as they are.
      {"\t\x07", Form(kUtf8, true), "\t\x07"},
  };
  for (const auto& t : cases) {
    EXPECT_EQ(ForPlainTerminal(t.text, t.form), t.sent)
        << testing::PrintToString(t.text) << " encoding " << static_cast<int>(t.form.encoding) << " lf returns "
        << t.form.line_feed_returns;
  }
}

// ISO-8859-1 and the like: what the charset has as it writes it, the lines it
// lacks as their ASCII stand-ins, anything else it lacks as "?".
TEST(PlainTerminalText, ALocaleCharsetWritesWhatItHas) {
  PlainTextForm form = Form(CharacterEncoding::kLocale, true);
  form.locale_bytes.resize(256);
  form.locale_bytes[0x84] = "\xE4";  // a with diaeresis
  EXPECT_EQ(ForPlainTerminal("\x84\xC4\xB3\xDA\x9B ok\r\n", form), "\xE4-|+? ok\n");
}

}  // namespace
