/*
 * Checks the conversion between code page 437 bytes and Unicode in both directions, and the UTF-8
 * encoder that goes with it. Spot values come first, then a round trip over codes 1 to 255, then
 * one character for each UTF-8 length from one to four bytes.
 */
#include "host/code_page_437.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(CodePage437, BoxDrawingAndLettersMapBothWays) {
  EXPECT_EQ(host::CodePage437ToUnicode(196), U'\u2500');
  EXPECT_EQ(host::CodePage437ToUnicode(0xC9), U'\u2554');
  EXPECT_EQ(host::CodePage437ToUnicode(0x84), U'\u00E4');
  EXPECT_EQ(host::CodePage437ToUnicode('A'), U'A');
  EXPECT_EQ(host::CodePage437ToUnicode(1), U'\u263A');
  // Code 0 shares the blank with code 32, so the round trip below starts at 1.
  EXPECT_EQ(host::CodePage437ToUnicode(0), U' ');
  EXPECT_EQ(host::UnicodeToCodePage437(U'\u2500'), 196);
  EXPECT_EQ(host::UnicodeToCodePage437(U'\u20AC'), std::nullopt);
}

TEST(CodePage437, EveryCodeHasItsOwnCharacter) {
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) {
    const char32_t character = host::CodePage437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(seen.insert(character).second) << "code " << code;
    EXPECT_EQ(host::UnicodeToCodePage437(character), code);
  }
}

TEST(CodePage437, Utf8Encoding) {
  std::string out;
  host::AppendUtf8(out, U'A');
  host::AppendUtf8(out, U'\u00E4');
  host::AppendUtf8(out, U'\u2500');
  host::AppendUtf8(out, U'\U0001F600');
  EXPECT_EQ(out, "A\xC3\xA4\xE2\x94\x80\xF0\x9F\x98\x80");
}

}  // namespace
