#include "host/plain_terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using host::ForPlainTerminal;
using host::PlainTextForm;

TEST(PlainTerminalText, CharactersAsTheLocaleEncodesThemAndOneCrLfPerLineEnd) {
  const struct {
    std::string text;
    PlainTextForm form;
    std::string sent;
  } cases[] = {
      // A code page 437 terminal: the bytes themselves.
      {"OPEN \xC4\xB3\r\n", {false, false}, "OPEN \xC4\xB3\r\n"},
      // UTF-8: the rule, a vertical line, the house of code 127; ASCII as it is.
      {"\xC4\xB3\x7F"
       "a~",
       {true, false},
       "\u2500\u2502\u2302a~"},
      // The terminal adds the CR to a line feed itself.
      {"a\r\nb\r\n\r\n", {false, true}, "a\nb\n\n"},
      {"\xC4\r\n", {true, true}, "\u2500\n"},
      // Only a CR before a line feed is left to the terminal.
      {"a\rb\r", {true, true}, "a\rb\r"},
      {"\r\r\n", {false, true}, "\r\n"},
      // Other control codes go as they are.
      {"\t\x07", {true, true}, "\t\x07"},
  };
  for (const auto& t : cases) {
    EXPECT_EQ(ForPlainTerminal(t.text, t.form), t.sent)
        << testing::PrintToString(t.text) << " utf8 " << t.form.utf8 << " lf returns " << t.form.line_feed_returns;
  }
}

}  // namespace
