/*
 * Checks how a program entry is started, ended and, after a run-time error, reported, by running
 * it through frame::RunProgram on a fake host. A test first sets the host's doubles through
 * FrameRun, then passes a lambda as the entry, and afterwards reads from the doubles what was
 * written, shown, left among the keys or restored. Once the console is set up, the terminal flags
 * decide where text lands: in the standard output string when redirected, in the display double's
 * memory when on a terminal. The tests of the report line and the message table call those
 * functions directly and need no host.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "base/run_time_error.h"
#include "frame/fatal_report.h"
#include "frame/message_table.h"
#include "frame/program.h"
#include "support/screen_text.h"
#include "testing/fake_host.h"

namespace {

using testing_host::FakeHost;

// Runs the frame around `entry` on a fake host whose standard handles are
// redirected unless `terminal` says they are the screen and the keyboard.
struct FrameRun {
  explicit FrameRun(bool terminal = false) {
    host.standard_double.output_is_terminal = terminal;
    host.standard_double.input_is_terminal = terminal;
  }
  int Run(const frame::ProgramEntry& entry) { return frame::RunProgram(host, entry); }
  // Needs a run that has painted the screen: `shown` is an optional and is read here without a
  // check.
  std::string Row(int row) const { return testing_host::RowText(*host.display_double.shown, row); }
  FakeHost host;
};

// The address differs from error to error, so any hexadecimal digits will do; the first group
// catches the message. Used with regex_match it must cover the whole text, so a prompt or a second
// line after the report makes the match fail.
const std::regex kReport("\r\n([A-Za-z/ -]+) in module QTBOARD  at address [0-9A-F]{4}:[0-9A-F]{4}\r\n");

TEST(StartUp, SystemVersionOneEndsWithNothingWritten) {
  FrameRun run;
  run.host.system_double.version = {1, 10};
  // Set so that its text would appear in the output if the environment were looked at before the
  // version.
  run.host.system_double.environment = {"NO87=shown only from version 2 on"};
  bool entered = false;
  EXPECT_EQ(run.Run([&](frame::Services&) { entered = true; }), 0);
  EXPECT_FALSE(entered);
  EXPECT_EQ(run.host.standard_double.output, "");
}

TEST(StartUp, SystemVersionTwoZeroAsksForTwoTen) {
  FrameRun run;
  run.host.system_double.version = {2, 0};
  bool entered = false;
  EXPECT_EQ(run.Run([&](frame::Services&) { entered = true; }), 0);
  EXPECT_FALSE(entered);
  EXPECT_EQ(run.host.standard_double.output, "\r\nRequires DOS 2.10 or later\r\n");
}

TEST(StartUp, SystemVersionTwoTenRunsTheEntry) {
  FrameRun run;
  // The lowest version that is let through, next to 2.0, which is refused.
  run.host.system_double.version = {2, 10};
  bool entered = false;
  run.Run([&](frame::Services&) { entered = true; });
  EXPECT_TRUE(entered);
}

// Each case expects its text ahead of the "board" that the entry writes. Leading blanks are cut,
// and a value with nothing else in it gives no line at all, not an empty one. The name must match
// exactly, from the first character to the equals sign, and may stand anywhere in the environment.
TEST(StartUp, NoCoprocessorEntryShowsItsTextFirst) {
  const struct {
    std::vector<std::string> environment;
    std::string shown;
  } cases[] = {
      {{"NO87=Software arithmetic in use"}, "Software arithmetic in use\r\n"},
      {{"PATH=/bin", "NO87=   leading spaces go"}, "leading spaces go\r\n"},
      {{"NO87="}, ""},
      {{"NO87=    "}, ""},
      {{"no87=lower case is another name", "NO87X=x", " NO87=x"}, ""},
  };
  for (const auto& t : cases) {
    FrameRun run;
    run.host.system_double.environment = t.environment;
    run.Run([](frame::Services& s) { s.console.WriteText("board", console::Ending::kEndOfLine); });
    EXPECT_EQ(run.host.standard_double.output, t.shown + "board\r\n");
  }
}

// Short values show the padding: 0x0080 becomes 0080 and 0x000A becomes 000A, with letters in
// upper case.
TEST(FatalReport, OneLineWithFourHexDigitsEach) {
  EXPECT_EQ(frame::FatalReport({53, {0x2C4E, 0x0080}}),
            "\r\nFile not found in module QTBOARD  at address 2C4E:0080\r\n");
  EXPECT_EQ(frame::FatalReport({5, {0x000A, 0xBEEF}}),
            "\r\nIllegal function call in module QTBOARD  at address 000A:BEEF\r\n");
}

TEST(FatalReport, NumbersWithoutATextAreUnprintable) {
  // Gaps inside the table as well as numbers off both its ends, 0 and 1000.
  for (const int number : {1, 8, 12, 77, 255, 0, 1000}) {
    EXPECT_EQ(frame::MessageText(number), "Unprintable error") << number;
  }
  EXPECT_EQ(frame::MessageText(69), "Communication-buffer overflow");
  // The last texts before the gap at 77; an entry out of place in the table would show up here.
  EXPECT_EQ(frame::MessageText(75), "Path/File access error");
  EXPECT_EQ(frame::MessageText(76), "Path not found");
  EXPECT_EQ(frame::MessageText(2), "Syntax error");
}

TEST(FatalError, RedirectedOutputGetsTheReportAndNoPrompt) {
  FrameRun run;
  run.host.standard_double.input_is_terminal = true;  // only the prompt's key would come from here
  const int code = run.Run([](frame::Services& s) {
    s.console.WriteText("before", console::Ending::kEndOfLine);
    // Row 26 is off the screen and raises the error, so the "after" that follows is never written.
    s.console.MoveCursor(26, 1);
    s.console.WriteText("after", console::Ending::kEndOfLine);
  });
  EXPECT_EQ(code, 0);
  const std::string& out = run.host.standard_double.output;
  // An assertion and not an expectation, because the substr below throws if the output is shorter
  // than eight characters, the length of "before" with its line end.
  ASSERT_TRUE(out.starts_with("before\r\n")) << out;
  std::smatch match;
  const std::string report = out.substr(8);
  ASSERT_TRUE(std::regex_match(report, match, kReport)) << report;
  EXPECT_EQ(match[1], "Illegal function call");
  // Pending keys are dropped just before the prompt's wait, so no discard means there was no wait.
  EXPECT_EQ(run.host.keyboard_double.discards, 0);
  EXPECT_TRUE(run.host.keyboard_double.restored);
}

TEST(FatalError, OnTheScreenTheReportStandsBelowTheCursorThenThePrompt) {
  FrameRun run(true);
  run.host.keyboard_double.typed_ahead = {'x'};
  // The lost screen asks for a repaint and does not count as a key; 'y' ends the wait, and 'z'
  // must still be there afterwards.
  run.host.keyboard_double.keys = {testing_host::FakeKeyboard::kScreenLost, 'y', 'z'};
  const int code = run.Run([](frame::Services& s) {
    s.console.ClearScreen();
    s.console.MoveCursor(12, 34);
    base::RaiseRunTimeError(base::ErrorNumber::kFileNotFound);
  });
  EXPECT_EQ(code, 0);
  // Row() reads this optional, so the test has to stop here if nothing was shown.
  ASSERT_TRUE(run.host.display_double.shown.has_value());
  std::smatch match;
  const std::string row13 = run.Row(13);
  EXPECT_TRUE(row13.starts_with("File not found in module QTBOARD  at address ")) << row13;
  // The report takes 54 characters, 45 up to the address and nine for the address itself, which
  // leaves 26 blanks in the row.
  EXPECT_EQ(row13.substr(54), std::string(26, ' ')) << row13;
  EXPECT_EQ(run.Row(14), std::string(80, ' '));
  EXPECT_EQ(run.Row(15), "Hit any key to return to system" + std::string(49, ' '));
  // The key typed before the pause is dropped; one key after it ends the wait.
  EXPECT_EQ(run.host.keyboard_double.discards, 1);
  EXPECT_GT(run.host.system_double.paused.count(), 0);
  EXPECT_EQ(run.host.keyboard_double.keys, std::deque<int>{'z'});
  EXPECT_EQ(run.host.display_double.repaints, 1);  // a resize during the wait
  // Restored with the cursor at column 1 below the prompt; no colour was set.
  EXPECT_TRUE(run.host.display_double.restored);
  // The report went to row 13, below the cursor's 12, the prompt to 15 after an empty row, and its
  // line end to 16.
  EXPECT_EQ(run.host.display_double.shown->cursor_row, 16);
  EXPECT_EQ(run.host.display_double.shown->cursor_column, 1);
  EXPECT_EQ(run.host.display_double.shown->At(13, 1).attribute, 7);
  EXPECT_TRUE(run.host.keyboard_double.restored);
  EXPECT_EQ(run.host.standard_double.output, "");
}

TEST(FatalError, ReportAtTheBottomScrollsTheWholeScreenAndTheCursorStaysInTheViewport) {
  FrameRun run(true);
  run.host.keyboard_double.keys = {'k'};
  run.Run([](frame::Services& s) {
    s.console.ClearScreen();
    s.console.MoveCursor(25, 1);
    s.console.WriteText("last row");
    // The error comes with the cursor in row 24, so the report starts in row 25, over "last row".
    s.console.MoveCursor(24, 1);
    s.console.WriteText("viewport bottom");
    base::RaiseRunTimeError(base::ErrorNumber::kInputPastEndOfFile);
  });
  const host::DisplayMemory& shown = *run.host.display_double.shown;
  // The report overwrote the last row; every line end below it scrolled all 25 rows.
  EXPECT_EQ(run.Row(25), std::string(80, ' '));
  EXPECT_EQ(run.Row(24).substr(0, 31), "Hit any key to return to system");
  EXPECT_EQ(run.Row(23), std::string(80, ' '));
  // Three line ends scroll after the report is written in row 25: its own, that of the empty row
  // and that of the prompt. So the report ends in row 25 - 3 = 22, and the text from row 24 in row
  // 21.
  EXPECT_TRUE(run.Row(22).starts_with("Input past end of file in module QTBOARD")) << run.Row(22);
  EXPECT_TRUE(run.Row(21).starts_with("viewport bottom")) << run.Row(21);
  // Row 25 lies below the viewport, so the cursor is left in the row above it.
  EXPECT_EQ(shown.cursor_row, 24);
  EXPECT_EQ(shown.cursor_column, 1);
}

TEST(FatalError, OnlyStandardInputRedirectedGivesNoPrompt) {
  FrameRun run(true);
  run.host.standard_double.input_is_terminal = false;
  run.Run([](frame::Services&) { base::RaiseRunTimeError(base::ErrorNumber::kIllegalFunctionCall); });
  EXPECT_EQ(run.Row(2).substr(0, 21), "Illegal function call");
  // The report is in row 2 and row 3 is empty, so a prompt would stand in row 4.
  EXPECT_EQ(run.Row(4), std::string(80, ' '));
}

TEST(FatalError, RunningOutOfMemoryIsErrorSeven) {
  FrameRun run;
  // Not a run-time error of the program's own kind; the frame has to turn the C++ exception into
  // number 7.
  run.Run([](frame::Services&) { throw std::bad_alloc(); });
  std::smatch match;
  ASSERT_TRUE(std::regex_match(run.host.standard_double.output, match, kReport));
  EXPECT_EQ(match[1], "Out of memory");
}

TEST(FatalError, RunningOutOfMemoryBeforeTheConsoleIsSetUpIsErrorSevenToo) {
  FrameRun run(true);
  // The handles are a terminal, yet the report is looked for in the standard output, since there
  // is no console yet to show it.
  run.host.system_double.memory_runs_out = true;
  bool entered = false;
  EXPECT_EQ(run.Run([&](frame::Services&) { entered = true; }), 0);
  EXPECT_FALSE(entered);
  std::smatch match;
  ASSERT_TRUE(std::regex_match(run.host.standard_double.output, match, kReport)) << run.host.standard_double.output;
  EXPECT_EQ(match[1], "Out of memory");
}

TEST(OrderlyEnd, WritesNothingOfItsOwnAndPutsTheTerminalBack) {
  FrameRun run(true);
  // A prompt would take this key, so finding it still queued shows that none came.
  run.host.keyboard_double.keys = {'q'};
  run.Run([](frame::Services& s) {
    s.console.ClearScreen();
    base::EndProgram();
  });
  EXPECT_EQ(run.host.standard_double.output, "");
  EXPECT_EQ(run.host.keyboard_double.keys.size(), 1u);  // no prompt after an orderly end
  EXPECT_TRUE(run.host.display_double.restored);
  EXPECT_TRUE(run.host.keyboard_double.restored);
}

}  // namespace
