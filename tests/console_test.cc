/*
 * Drives a console through test doubles of the screen, the keyboard and standard output, and
 * checks where text lands, which attribute it gets and when it is shown. A typical test makes a
 * fresh ConsoleOnScreen, clears it, places the cursor, writes, and reads back the cursor and the
 * screen memory; passing false to its constructor sends the text to standard output instead.
 * Cursor positions are (row, column) pairs counted from 1, and column 81 means that column 80 was
 * filled and the wrap is still pending.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "base/ascii.h"
#include "base/run_time_error.h"
#include "console/text.h"
#include "support/console_fixture.h"
#include "support/screen_text.h"

namespace {

using console::Ending;
using testing_host::ConsoleOnScreen;
using testing_host::RunTimeErrorOf;

// The wrap after column 80 is put off until something more is written. If it happened at once, the
// line end that follows would move a second row down and leave an empty line.
TEST(ScreenWrap, EightyCharactersLeaveThePendingWrapAndOneLineEndAdvancesOneRow) {
  ConsoleOnScreen c;
  c.console.ClearScreen();
  c.console.WriteText(std::string(80, 'x'));
  EXPECT_EQ(c.Cursor(), std::make_pair(1, 81));
  c.console.WriteText("", Ending::kEndOfLine);
  EXPECT_EQ(c.Cursor(), std::make_pair(2, 1));
}

// Ten characters from column 71 fill columns 71 to 80 and leave the cursor at 81. Moving only the
// row keeps that column, so the next space goes to row 6, column 1, and the cursor ends at column
// 2.
TEST(ScreenWrap, RowOnlyMoveKeepsThePendingWrapAndTheNextCharacterStartsANewLine) {
  ConsoleOnScreen c;
  c.console.ClearScreen();
  c.console.MoveCursor(3, 71);
  c.console.WriteText("0123456789");
  c.console.MoveCursor(5);
  EXPECT_EQ(c.Cursor(), std::make_pair(5, 81));
  c.console.WriteSpaces(1);
  EXPECT_EQ(c.Cursor(), std::make_pair(6, 2));
  // A given column ends the pending wrap.
  c.console.MoveCursor(std::nullopt, 80);
  EXPECT_EQ(c.Cursor(), std::make_pair(6, 80));
}

// One item of `length` characters written at `column` of row 10, and where the cursor has to be
// afterwards.
struct LineFitCase {
  int column;
  std::size_t length;
  bool number;  // a free-form item, placed by WriteItem with the line-fit test
  std::pair<int, int> cursor_after;
};

class LineFit : public testing::TestWithParam<LineFitCase> {};

// An item fits when its last character lands no further than column 80. Eight characters at column
// 73 end at 73 + 8 - 1 = 80 and stay, leaving the wrap pending; at column 74 they would end at 81,
// so they start on row 11 and leave the cursor at column 9.
TEST_P(LineFit, ItemsThatDoNotFitStartOnTheNextRow) {
  const LineFitCase& t = GetParam();
  ConsoleOnScreen c;
  c.console.ClearScreen();
  c.console.MoveCursor(10, t.column);
  const std::string item(t.length, '7');
  // WriteItem makes the line-fit test only when its second argument asks for it; WriteText makes
  // it without being asked. Both ways have to place an item alike.
  if (t.number) {
    c.console.WriteItem(item, true, Ending::kNone);
  } else {
    c.console.WriteText(item);
  }
  EXPECT_EQ(c.Cursor(), t.cursor_after);
}

// The 100-character case fills row 10 and puts the other 20 on row 11, so the cursor ends at
// column 21.
INSTANTIATE_TEST_SUITE_P(Cases, LineFit,
                         testing::Values(
                             // A seven-character number and its space: 8 columns.
                             LineFitCase{74, 8, true, {11, 9}}, LineFitCase{73, 8, true, {10, 81}},
                             LineFitCase{70, 12, false, {11, 13}}, LineFitCase{69, 12, false, {10, 81}},
                             // Too long for any line: starts in column 1 and wraps.
                             LineFitCase{1, 100, false, {11, 21}},
                             // An empty item always fits, also in the pending-wrap column.
                             LineFitCase{80, 0, false, {10, 80}}));

// Even one character would need column 81, so "x" goes to the start of row 2.
TEST(LineFit, PendingWrapColumnFitsNoItem) {
  ConsoleOnScreen c;
  c.console.ClearScreen();
  c.console.WriteText(std::string(80, '-'));
  c.console.WriteText("x");
  EXPECT_EQ(c.Row(2)[0], 'x');
  EXPECT_EQ(c.Cursor(), std::make_pair(2, 2));
}

// `spaces` is the number of blanks written to reach the zone; 0 marks the cases where the line
// ends instead.
struct ZoneCase {
  int column;
  std::pair<int, int> cursor_after;
  int spaces;
};

class NextZone : public testing::TestWithParam<ZoneCase> {};

// Zones start every 14 columns, at 1, 15, 29, 43 and 57. From column 57 onwards no further zone is
// reachable and the line ends. A cursor already at a zone's start goes to the next one, so 15
// leads to 29 and not to itself.
TEST_P(NextZone, MovesToTheNextReachableZoneOrEndsTheLine) {
  const ZoneCase& t = GetParam();
  ConsoleOnScreen c;
  c.console.ClearScreen();
  c.console.MoveCursor(10, 1);
  // Writing column - 1 marks from column 1 brings the cursor to `column`. For 81 that is 80 marks,
  // which leaves the wrap pending.
  c.console.WriteText(std::string(static_cast<std::size_t>(t.column - 1), '#'));
  c.console.WriteText("", Ending::kNextZone);
  EXPECT_EQ(c.Cursor(), t.cursor_after);
  const std::string row = c.Row(10);
  // The last mark has to stay where it was written: going to a zone may not overwrite the text
  // before it.
  EXPECT_EQ(static_cast<int>(row.find_last_of('#') + 1), t.column - 1);
  if (t.spaces > 0) {
    EXPECT_EQ(row.substr(static_cast<std::size_t>(t.column - 1), static_cast<std::size_t>(t.spaces)),
              std::string(static_cast<std::size_t>(t.spaces), ' '));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, NextZone,
                         testing::Values(ZoneCase{13, {10, 15}, 2}, ZoneCase{14, {10, 15}, 1},
                                         ZoneCase{15, {10, 29}, 14}, ZoneCase{43, {10, 57}, 14},
                                         ZoneCase{56, {10, 57}, 1}, ZoneCase{57, {11, 1}, 0}, ZoneCase{60, {11, 1}, 0},
                                         ZoneCase{81, {11, 1}, 0}));

// The gap is written as spaces, not skipped by moving the cursor: columns 1 to 14 take the current
// attribute 12, while column 15 keeps the 7 left by the clear.
TEST(NextZone, FromColumnOneWritesFourteenSpaces) {
  ConsoleOnScreen c;
  c.console.ClearScreen();
  c.console.SetColor(12);
  c.console.WriteText("", Ending::kNextZone);
  EXPECT_EQ(c.Cursor(), std::make_pair(1, 15));
  EXPECT_EQ(c.console.memory().At(1, 14).attribute, 12);
  EXPECT_EQ(c.console.memory().At(1, 15).attribute, 7);
}

// `count` is what the caller asks for, `written` the number of columns the cursor has to advance.
struct SpacesCase {
  int count;
  int written;
};

class WriteSpaces : public testing::TestWithParam<SpacesCase> {};

// 85 leaves 85 - 80 = 5 spaces and 80 leaves none, so a count never fills a whole line. A negative
// count writes nothing and raises no error.
TEST_P(WriteSpaces, WritesCountModuloTheWidth) {
  ConsoleOnScreen c;
  c.console.ClearScreen();
  c.console.MoveCursor(2, 1);
  c.console.WriteSpaces(GetParam().count);
  EXPECT_EQ(c.Cursor(), std::make_pair(2, 1 + GetParam().written));
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteSpaces,
                         testing::Values(SpacesCase{8, 8}, SpacesCase{-3, 0}, SpacesCase{80, 0}, SpacesCase{85, 5},
                                         SpacesCase{0, 0}, SpacesCase{79, 79}));

// Spaces are split across lines where text would move as a whole: three go to columns 78 to 80 of
// row 2 and two to row 3, which leaves the cursor at column 3. The attribute at row 3, column 2
// shows that the second of these was really written.
TEST(WriteSpaces, WrapAtTheEndOfALineWithoutALineFitTest) {
  ConsoleOnScreen c;
  c.console.ClearScreen();
  c.console.MoveCursor(2, 78);
  c.console.SetColor(10);
  c.console.WriteSpaces(5);
  EXPECT_EQ(c.Cursor(), std::make_pair(3, 3));
  EXPECT_EQ(c.console.memory().At(3, 2).attribute, 10);
}

// Rows 1-25 filled with the letter of their row, so scrolling shows.
ConsoleOnScreen& FillRows(ConsoleOnScreen& c) {
  // Rows are reached by MoveCursor and not by line ends, because a line end on row 24 would scroll
  // away what is already filled. Row 1 gets "AAA", row 24 "XXX" and row 25 "YYY".
  c.console.ClearScreen();
  for (int row = 1; row <= 25; ++row) {
    c.console.MoveCursor(row, 1);
    c.console.WriteText(std::string(3, static_cast<char>('A' + row - 1)));
  }
  return c;
}

// Only rows 1 to 24 scroll. Row 2's letters move to row 1, row 24's to row 23, and the emptied row
// 24 takes the current attribute, 9 + 16 * 4 = 73. A line ended on row 25 has the same effect and
// brings the cursor back to row 24.
TEST(Scrolling, EndingALineOnRow24ScrollsTheViewportAndKeepsRow25) {
  for (const int row : {24, 25}) {
    ConsoleOnScreen c;
    FillRows(c);
    c.console.SetColor(9, 4);
    c.console.MoveCursor(row, 5);
    c.console.WriteText("", Ending::kEndOfLine);
    EXPECT_EQ(c.Cursor(), std::make_pair(24, 1)) << "row " << row;
    EXPECT_EQ(c.Row(1).substr(0, 3), "BBB") << "row " << row;
    EXPECT_EQ(c.Row(23).substr(0, 3), "XXX") << "row " << row;
    EXPECT_EQ(c.Row(24), std::string(80, ' ')) << "row " << row;
    EXPECT_EQ(c.console.memory().At(24, 1).attribute, 9 + 16 * 4) << "row " << row;
    EXPECT_EQ(c.Row(25).substr(0, 3), "YYY") << "row " << row;
  }
}

// Without the line-fit test "abc" is split: "ab" fills columns 79 and 80 of row 24, the wrap
// scrolls that row up to 23, and "c" starts the new row 24.
TEST(Scrolling, WrappingPastRow24Scrolls) {
  ConsoleOnScreen c;
  FillRows(c);
  c.console.MoveCursor(24, 79);
  c.console.WriteItem("abc", false, Ending::kNone);
  EXPECT_EQ(c.Cursor(), std::make_pair(24, 2));
  EXPECT_EQ(c.Row(23).substr(0, 3), "XXX");
  EXPECT_EQ(c.Row(23).substr(78, 2), "ab");
  EXPECT_EQ(c.Row(24)[0], 'c');
}

// The state a refused call must leave alone. The defaulted comparison covers each member, so one
// added here is compared as well, provided Take fills it.
struct Snapshot {
  std::pair<int, int> cursor;
  int foreground, background, border;
  std::uint8_t attribute;
  std::vector<host::Cell> cells;
  bool operator==(const Snapshot&) const = default;
};

// The members are values, so a snapshot keeps the earlier cells when the console changes later.
Snapshot Take(const ConsoleOnScreen& c) {
  return Snapshot{c.Cursor(),         c.console.foreground(), c.console.background(),
                  c.console.border(), c.console.attribute(),  c.console.memory().cells};
}

// The arguments have to be checked before anything is stored. SetColor(3, -1) shows why: storing 3
// first would leave a new foreground behind although the call failed.
TEST(ArgumentChecks, RefusedCallsRaiseFiveAndChangeNothing) {
  const std::vector<std::function<void(console::Console&)>> refused = {
      [](console::Console& k) { k.MoveCursor(26, 1); },
      [](console::Console& k) { k.MoveCursor(0, 1); },
      [](console::Console& k) { k.MoveCursor(1, 81); },
      [](console::Console& k) { k.MoveCursor(1, 0); },
      [](console::Console& k) { k.MoveCursor(-1); },
      [](console::Console& k) { k.MoveCursor(std::nullopt, -5); },
      [](console::Console& k) { k.SetColor(32); },
      [](console::Console& k) { k.SetColor(10, 16); },
      [](console::Console& k) { k.SetColor(10, 0, 16); },
      [](console::Console& k) { k.SetColor(-1); },
      [](console::Console& k) { k.SetColor(std::nullopt); },
      // The first value passes, a later one is refused: the first is not kept either.
      [](console::Console& k) { k.SetColor(3, -1); },
  };
  for (std::size_t i = 0; i < refused.size(); ++i) {
    ConsoleOnScreen c;
    c.console.ClearScreen();
    // These colours and this position differ from those of a fresh screen, so a refused call that
    // resets something is noticed as well as one that stores its argument.
    c.console.SetColor(11, 1, 2);
    c.console.MoveCursor(7, 9);
    const Snapshot before = Take(c);
    EXPECT_EQ(RunTimeErrorOf([&] { refused[i](c.console); }), 5) << "case " << i;
    EXPECT_TRUE(Take(c) == before) << "case " << i;
  }
}

// Foreground 31 is 15 plus 16 for blinking, which sets the 128 bit. Background 15 shows as 7, so
// the attribute is 15 + 112 + 128 = 255.
TEST(ArgumentChecks, TheEdgesOfTheScreenAreAccepted) {
  ConsoleOnScreen c;
  c.console.MoveCursor(25, 80);
  EXPECT_EQ(c.Cursor(), std::make_pair(25, 80));
  c.console.SetColor(31, 15, 15);
  EXPECT_EQ(c.console.attribute(), 15 + 16 * 7 + 128);
}

// An absent value stands for an argument the caller leaves out; SetColor then keeps the colour it
// had.
struct ColourCase {
  std::optional<int> foreground, background;
  int attribute;
};

// Foreground 18 on background 1 is colour 2 with blinking: 2 + 16 + 128 = 146. With the foreground
// left out the starting colour 7 stays, so background 4 gives 7 + 64 = 71.
TEST(SetColor, BuildsTheAttributeFromForegroundBackgroundAndBlink) {
  const ColourCase cases[] = {
      {10, 0, 10},    {15, 0, 15}, {9, std::nullopt, 9}, {std::nullopt, 4, 7 + 64}, {16 + 2, 1, 2 + 16 + 128},
      {7, 9, 7 + 16},  // backgrounds 8-15 show as 0-7
  };
  for (const ColourCase& t : cases) {
    ConsoleOnScreen c;
    c.console.SetColor(t.foreground, t.background);
    EXPECT_EQ(c.console.attribute(), t.attribute);
  }
}

// Looks at each cell of the screen memory, so row 25 is included: it stays put when the screen
// scrolls but is blanked by a clear.
TEST(ClearScreen, BlanksAllRowsWithTheCurrentAttributeAndHomesTheCursor) {
  ConsoleOnScreen c;
  FillRows(c);
  c.console.SetColor(10, 0);
  c.console.ClearScreen();
  for (const host::Cell& cell : c.console.memory().cells) EXPECT_EQ(cell, (host::Cell{' ', 10}));
  EXPECT_EQ(c.Cursor(), std::make_pair(1, 1));
}

// Character codes run from 0 to 255 and the count may not be negative; anything else raises error
// 5. A count of 0 is valid and gives an empty string.
TEST(Text, RepeatChar) {
  EXPECT_EQ(console::RepeatChar(27, 196), std::string(27, '\xC4'));
  EXPECT_EQ(console::RepeatChar(0, 196), "");
  EXPECT_EQ(RunTimeErrorOf([] { console::RepeatChar(1, 256); }), 5);
  EXPECT_EQ(RunTimeErrorOf([] { console::RepeatChar(1, -1); }), 5);
  EXPECT_EQ(RunTimeErrorOf([] { console::RepeatChar(-1, 65); }), 5);
}

// The characters '@', '[', '`' and '{' lie directly beside the letter ranges, so a limit that is
// off by one shows up. Bytes from 128 up stay as they are.
TEST(Text, ToUpperTouchesOnlyAsciiLetters) {
  EXPECT_EQ(base::ToUpper("q"), "Q");
  EXPECT_EQ(base::ToUpper("azAZ09{`@[\x84\xE0"), "AZAZ09{`@[\x84\xE0");
  // The length is given because a plain literal would end at the zero byte; the letter after that
  // byte still has to be converted.
  EXPECT_EQ(base::ToUpper(std::string("\0x", 2)), std::string("\0X", 2));
}

// Case counts, and so does length: the shorter text is not padded with blanks before it is
// compared.
TEST(Text, TextEqualsComparesEveryByte) {
  EXPECT_TRUE(console::TextEquals("Q", "Q"));
  EXPECT_FALSE(console::TextEquals("Q", "q"));
  EXPECT_FALSE(console::TextEquals("Q", "Q "));
  EXPECT_FALSE(console::TextEquals("", "Q"));
}

// Key code 0 has to come back as a string of one zero byte, not as an empty string.
TEST(ReadKey, KeyboardGivesOneCharacterPerKeyAndFlushesTheScreenFirst) {
  ConsoleOnScreen c;
  c.host.keyboard_double.keys = {'q', 0};
  c.console.WriteText("board");
  EXPECT_EQ(c.console.ReadKey(), "q");
  ASSERT_TRUE(c.host.display_double.shown.has_value());
  EXPECT_EQ(c.host.display_double.shown->At(1, 1).code, 'b');
  EXPECT_EQ(c.console.ReadKey(), std::string(1, '\0'));
}

// Keys typed together are taken as a burst: the screen is brought up to date
// once no further key is waiting, not once per key.
TEST(ReadKey, ABurstOfKeysIsPresentedOnceWhenNoFurtherKeyIsWaiting) {
  ConsoleOnScreen c;
  c.host.keyboard_double.keys = {'a', 'b', 'c', 'd'};
  // With this setting the first three reads present nothing, and the fourth presents once, with
  // the three letters written in between.
  c.host.keyboard_double.waiting = 3;
  for (const char* expected : {"a", "b", "c"}) {
    c.console.WriteText(expected);
    EXPECT_EQ(c.console.ReadKey(), expected);
  }
  EXPECT_EQ(c.host.display_double.presents, 0);
  EXPECT_EQ(c.console.ReadKey(), "d");
  EXPECT_EQ(c.host.display_double.presents, 1);
  EXPECT_EQ(testing_host::RowText(*c.host.display_double.shown, 1).substr(0, 4), "abc ");
}

// Standard output as the route with the keys from the keyboard: its line still
// goes out before each key is read.
TEST(ReadKey, StandardOutputGetsItsWritesBeforeEachKeyOfABurst) {
  testing_host::FakeHost host;
  console::Console console(console::Routes{host.standard_double, nullptr, &host.keyboard_double});
  host.keyboard_double.keys = {'a', 'b'};
  host.keyboard_double.waiting = 2;
  console.WriteText("1", Ending::kEndOfLine);
  console.ReadKey();
  // Checked between the two reads, since looking only at the end would not tell whether the first
  // line had waited for the second key.
  EXPECT_EQ(host.standard_double.output, "1\r\n");
  console.WriteText("2", Ending::kEndOfLine);
  console.ReadKey();
  EXPECT_EQ(host.standard_double.output, "1\r\n2\r\n");
}

// A lost screen is reported in place of a key. ReadKey repaints once for each report and keeps
// waiting, so the caller sees only "q".
TEST(ReadKey, AScreenTheTerminalLostIsPaintedAgainAndTheWaitGoesOn) {
  ConsoleOnScreen c;
  c.host.keyboard_double.keys = {testing_host::FakeKeyboard::kScreenLost, testing_host::FakeKeyboard::kScreenLost, 'q'};
  EXPECT_EQ(c.console.ReadKey(), "q");
  EXPECT_EQ(c.host.display_double.repaints, 2);
}

// No keys are queued here, which the keyboard double treats as a keyboard that is gone. On
// standard input the bytes 0 and 0xFF are ordinary keys; 0xFF in particular must not be taken for
// the end of the input, which comes only after both are read.
TEST(ReadKey, AGoneKeyboardOrEndOfStandardInputEndsTheProgram) {
  ConsoleOnScreen on_screen;
  EXPECT_THROW(on_screen.console.ReadKey(), base::ProgramEnd);
  ConsoleOnScreen redirected(false);
  redirected.host.standard_double.input = std::string("\0\xFF", 2);
  EXPECT_EQ(redirected.console.ReadKey(), std::string(1, '\0'));
  EXPECT_EQ(redirected.console.ReadKey(), "\xFF");
  EXPECT_THROW(redirected.console.ReadKey(), base::ProgramEnd);
}

// A bounded wait may end without a key, on either route; the screen is shown
// first all the same, and a watched descriptor's turn is told with its number.
TEST(WaitForKey, ADeadlineOrAWatchedDescriptorMayEndTheWaitBeforeAKey) {
  using console::KeyWaitEnd;
  const int watched[] = {7};
  host::TerminalWait bounded;
  // The deadline is already reached, so a wait without a key ends at once and the test does not
  // stall.
  bounded.deadline = std::chrono::steady_clock::now();
  bounded.watched = watched;

  ConsoleOnScreen c;
  c.host.keyboard_double.keys = {testing_host::FakeKeyboard::kWatchedReady, 'q'};
  c.console.WriteText("board");
  const KeyWaitEnd first = c.console.WaitForKey(bounded);
  EXPECT_EQ(first.kind, KeyWaitEnd::Kind::kWatchedReady);
  EXPECT_EQ(first.watched_fd, 7);
  EXPECT_EQ(c.host.display_double.presents, 1);
  const KeyWaitEnd second = c.console.WaitForKey(bounded);
  EXPECT_EQ(second.kind, KeyWaitEnd::Kind::kKey);
  EXPECT_EQ(second.key, "q");
  // With nothing left to read, a bounded wait reports that its time is up, while the unbounded one
  // after it ends the program, as ReadKey does.
  EXPECT_EQ(c.console.WaitForKey(bounded).kind, KeyWaitEnd::Kind::kTimedOut);
  EXPECT_THROW(c.console.WaitForKey({}), base::ProgramEnd);

  ConsoleOnScreen redirected(false);
  redirected.host.standard_double.input = "x";
  redirected.console.WriteText("line", Ending::kEndOfLine);
  EXPECT_EQ(redirected.console.WaitForKey(bounded).key, "x");
  EXPECT_EQ(redirected.host.standard_double.output, "line\r\n");
  // The one input byte has been used. As with the keyboard, the deadline turns the end of input
  // into a timeout, and without a deadline the program ends.
  EXPECT_EQ(redirected.console.WaitForKey(bounded).kind, KeyWaitEnd::Kind::kTimedOut);
  EXPECT_THROW(redirected.console.WaitForKey({}), base::ProgramEnd);
}

// Twelve characters bring the output column to 13, so two spaces lead to the zone at 15 before
// "|". Byte 0xC4 goes out unconverted. The cursor still remembers the move to row 20, column 40,
// but the text neither advances it nor enters the screen memory.
TEST(StandardOutputRoute, TextGoesOutAsBytesWithCrLfAndScreenOperationsLeaveNoTrace) {
  ConsoleOnScreen c(false);
  c.console.ClearScreen();
  c.console.SetColor(14);
  c.console.MoveCursor(20, 40);
  c.console.WriteText("OPEN\xC4", Ending::kEndOfLine);
  c.console.WriteText("123456789012", Ending::kNextZone);
  c.console.WriteText("|", Ending::kEndOfLine);
  c.console.Flush();
  EXPECT_EQ(c.host.standard_double.output, "OPEN\xC4\r\n123456789012  |\r\n");
  EXPECT_EQ(c.Cursor(), std::make_pair(20, 40));
  EXPECT_EQ(c.Row(20), std::string(80, ' '));
}

// The 100 characters start in column 1, so they go out unbroken. The three spaces follow without a
// fit test, and "b" then finds itself past column 80 and gets a line end first.
TEST(StandardOutputRoute, NothingWrapsButLineFitUsesTheOutputColumn) {
  ConsoleOnScreen c(false);
  c.console.WriteText(std::string(100, 'a'));
  EXPECT_EQ(c.console.output_column(), 101);
  c.console.WriteSpaces(3);
  c.console.WriteText("b");  // nothing fits beyond the width: a new line first
  c.console.Flush();
  EXPECT_EQ(c.host.standard_double.output, std::string(100, 'a') + "   \r\nb");
}

// Ending a statement writes nothing and leaves the cursor; what follows goes on
// from there, on the screen and on standard output alike.
TEST(OutputStatement, EndOutputWritesNothingAndLeavesTheCursor) {
  for (const bool on_screen : {true, false}) {
    SCOPED_TRACE(on_screen ? "screen" : "standard output");
    ConsoleOnScreen c(on_screen);
    c.console.WriteText("x", Ending::kNextZone);
    c.console.EndOutput();
    // "x" and 13 spaces lead to column 15. The second EndOutput shows that repeating the call
    // changes nothing.
    EXPECT_EQ(c.console.output_column(), 15);
    c.console.EndOutput();
    c.console.WriteText("y", Ending::kEndOfLine);
    c.console.Flush();
    if (on_screen) {
      EXPECT_EQ(c.Row(1), "x             y" + std::string(65, ' '));
      EXPECT_EQ(c.Cursor(), std::make_pair(2, 1));
    } else {
      EXPECT_EQ(c.host.standard_double.output, "x             y\r\n");
    }
  }
}

}  // namespace
