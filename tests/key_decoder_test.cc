#include "host/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds `bytes`, with a timeout after each one where `timeouts` says so, and
// gives every key code delivered.
std::vector<int> Decode(const std::string& bytes, bool utf8 = true, bool timeout_at_end = true) {
  host::KeyDecoder decoder(utf8);
  std::vector<int> keys;
  for (const char byte : bytes) {
    if (const auto key = decoder.Feed(static_cast<std::uint8_t>(byte))) keys.push_back(*key);
  }
  if (timeout_at_end && decoder.pending()) {
    if (const auto key = decoder.Timeout()) keys.push_back(*key);
  }
  return keys;
}

TEST(KeyDecoder, PrintableAndControlBytesAreTheirOwnCodes) {
  EXPECT_EQ(Decode("qQ1 "), (std::vector<int>{'q', 'Q', '1', ' '}));
  EXPECT_EQ(Decode("\x03\r\t"), (std::vector<int>{3, 13, 9}));
  EXPECT_EQ(Decode(std::string(1, '\0')), (std::vector<int>{0}));  // Ctrl-2
  EXPECT_EQ(Decode("\x7F"), (std::vector<int>{8}));                // Backspace
}

TEST(KeyDecoder, EscapeSequencesAreOneCodeZeroWithNothingLeftOver) {
  const struct {
    const char* bytes;
    std::vector<int> keys;
  } cases[] = {
      {"\033[A", {0}},         // Up
      {"\033OP", {0}},         // F1
      {"\033[15~", {0}},       // F5
      {"\033[24;2~", {0}},     // Shift-F12
      {"\033[1;5D", {0}},      // Ctrl-Left
      {"\033[5~q", {0, 'q'}},  // Page Up, then a key
      {"\033[Z", {0}},         // Shift-Tab
      {"\033[[A", {0}},        // F1 on the Linux console
      {"\033[[Eq", {0, 'q'}},  // F5 there, then a key
      {"\033[1;5A", {}},       // Ctrl-Up has no code
      {"\033[1;5B", {}},       // Ctrl-Down neither
      {"\033[1;2A", {0}},      // Shift-Up is Up
      {"\033x", {0}},          // Alt-x
      {"\0339", {0}},          // Alt-9
      {"\033=", {0}},          // Alt-=
      {"\033\r", {}},          // Alt-Enter is passed over
      {"\033\x7F", {}},        // Alt-Backspace too
      {"\033", {27}},          // Esc alone, after the timeout
  };
  for (const auto& t : cases) EXPECT_EQ(Decode(t.bytes), t.keys) << testing::PrintToString(std::string(t.bytes));
}

TEST(KeyDecoder, AnUnfinishedSequenceIsDroppedAtTheTimeout) {
  EXPECT_EQ(Decode("\033[1;"), std::vector<int>{});
  host::KeyDecoder decoder(true);
  decoder.Feed(0x1B);
  decoder.Reset();
  EXPECT_FALSE(decoder.pending());
  EXPECT_EQ(decoder.Feed('a'), 'a');
}

TEST(KeyDecoder, Utf8CharactersBecomeTheirCodePage437Codes) {
  EXPECT_EQ(Decode("\xC3\xA4"), (std::vector<int>{0x84}));     // ä
  EXPECT_EQ(Decode("\xE2\x94\x80"), (std::vector<int>{196}));  // ─
  EXPECT_EQ(Decode("\xC3\x87"), (std::vector<int>{0}));        // Ç is code 128, which gives 0
  EXPECT_EQ(Decode("\xE2\x82\xAC"
                   "a"),
            (std::vector<int>{'a'}));  // € has no code
  EXPECT_EQ(Decode("\xC3"
                   "a"),
            (std::vector<int>{'a'}));  // a broken sequence
}

TEST(KeyDecoder, WithoutUtf8HighBytesAreCodesAndOneTwentyEightGivesZero) {
  EXPECT_EQ(Decode("\x84\xE0\xF0", false), (std::vector<int>{0x84, 0xE0, 0xF0}));
  EXPECT_EQ(Decode("\x80", false), (std::vector<int>{0}));
}

}  // namespace
