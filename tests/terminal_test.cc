#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/temp_directory.h"
#include "support/tmux_pane.h"

namespace {

using testing_host::TempDirectory;
using testing_host::TmuxPane;

// The program in a real terminal; the shell around it notes the terminal
// settings before and after and the exit code, then keeps the pane open. Each
// file is renamed into place only once written, so a test never reads it half done.
struct ProgramInTerminal {
  explicit ProgramInTerminal(const std::string& terminal = "xterm-256color", const std::string& locale = "C.UTF-8")
      : pane("stty -g > stty.before; env TERM=" + terminal + " LANG=" + locale + " LC_ALL=" + locale + " " +
                 QTBOARD_BINARY + "; echo $? > exit.code; stty -g > stty.part; mv stty.part stty.after; exec sleep 600",
             WithSampleData(directory)) {}

  static std::string WithSampleData(const TempDirectory& directory) {
    for (const char* name : {"SP.ASC", "TS.ASC", "TB.ASC", "TR.ASC", "ED.ASC", "MB.ASC"}) {
      std::filesystem::copy_file(std::filesystem::path(QTBOARD_SOURCE_DIR) / "examples" / name,
                                 directory.path() / name);
    }
    return directory.path().string();
  }

  bool WaitForExit() const {
    return pane.WaitFor([this](const auto&) { return directory.Exists("stty.after"); });
  }

  TempDirectory directory;
  TmuxPane pane;
};

bool ShowsQuitLine(const std::vector<std::string>& lines) {
  return lines.size() >= 20 && lines[19] == std::string(38, ' ') + "<Q>uit";
}

TEST(Terminal, QuitLineInWhiteWithTheCursorHiddenCtrlCIgnoredAndQEnds) {
  ProgramInTerminal program;
  ASSERT_TRUE(program.pane.WaitFor(ShowsQuitLine)) << program.pane.Dump();

  const testing_host::PaneCells cells = program.pane.CaptureCells();
  for (int column = 38; column < 44; ++column) {
    EXPECT_EQ(cells[19][column].foreground, 15) << "column " << column + 1;
    EXPECT_EQ(cells[19][column].background, 0) << "column " << column + 1;
  }
  EXPECT_FALSE(program.pane.CursorVisible());

  program.pane.SendKeys("C-c");
  program.pane.SendKeys("x");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(program.directory.Exists("exit.code"));
  EXPECT_TRUE(ShowsQuitLine(program.pane.CaptureText())) << program.pane.Dump();

  program.pane.SendKeys("q");
  ASSERT_TRUE(program.WaitForExit()) << program.pane.Dump();
  EXPECT_EQ(program.directory.Read("exit.code"), "0\n");
  EXPECT_EQ(program.directory.Read("stty.after"), program.directory.Read("stty.before"));
  EXPECT_TRUE(program.pane.CursorVisible());
}

// Each price and date of the sample board, right-aligned under its heading.
TEST(Terminal, TheBoardShowsEveryTextAtItsColumnsInItsColours) {
  ProgramInTerminal program;
  ASSERT_TRUE(program.pane.WaitFor(ShowsQuitLine)) << program.pane.Dump();
  const std::vector<std::string> lines = program.pane.CaptureText();
  const testing_host::PaneCells cells = program.pane.CaptureCells();
  const std::string rule = "\u2500";
  const auto text_at = [&](int row, int first, int last) {
    std::string text;
    for (int column = first; column <= last; ++column) text += cells[row - 1][column - 1].character;
    return text;
  };
  const auto repeated = [](const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
  };
  EXPECT_EQ(text_at(4, 28, 54), "Vantrel Quote DOOR Ver. 2.2");
  EXPECT_EQ(text_at(5, 28, 54), repeated(rule, 27));
  EXPECT_EQ(text_at(7, 24, 57), "INDEX/INTEREST RATE LATEST ENTRIES");
  EXPECT_EQ(text_at(8, 24, 57), repeated(rule, 34));
  EXPECT_EQ(text_at(11, 9, 17), "COMMODITY");
  EXPECT_EQ(text_at(12, 9, 74), repeated(rule, 66));
  EXPECT_EQ(text_at(12, 75, 75), " ");

  const int value_columns[6] = {23, 32, 41, 50, 59, 69};
  const char* const headings[6] = {"SP500", "TNOTE", "TBILL", "TBOND", "EURO", "MUNI"};
  const char* const opens[6] = {"4.3977", "1.1072", "0.9837", "0.9645", "0.9146", "0.9381"};
  for (int i = 0; i < 6; ++i) {
    const int first = value_columns[i];
    // The values end under the last letter of a heading, or one column after it.
    const int heading_end = i < 4 ? first + 5 : first + 4;
    EXPECT_EQ(text_at(11, heading_end - static_cast<int>(std::strlen(headings[i])) + 1, heading_end), headings[i]);
    EXPECT_EQ(text_at(13, first, first + 5), opens[i]) << headings[i];
    EXPECT_EQ(text_at(17, first, first + 5), "941230") << headings[i];
  }
  EXPECT_EQ(text_at(13, 9, 12), "OPEN");
  EXPECT_EQ(text_at(16, 9, 13), "CLOSE");
  EXPECT_EQ(text_at(17, 9, 12), "DATE");

  const struct { int first_row, last_row, colour; } bands[] = {{4, 5, 10}, {7, 8, 9}, {11, 12, 12}, {13, 17, 14}};
  for (const auto& band : bands) {
    for (int row = band.first_row; row <= band.last_row; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const testing_host::PaneCell& cell = cells[row - 1][column - 1];
        if (cell.character == " ") continue;
        EXPECT_EQ(cell.foreground, band.colour) << "row " << row << " column " << column;
        EXPECT_EQ(cell.background, 0) << "row " << row << " column " << column;
      }
    }
  }
  program.pane.SendKeys("q");
  ASSERT_TRUE(program.WaitForExit()) << program.pane.Dump();
  // The end clears the screen in grey on black.
  EXPECT_EQ(program.pane.CaptureText().front(), "");
}

TEST(Terminal, AHangUpOrATerminateRequestIsAnOrderlyEnd) {
  for (const int signal : {SIGHUP, SIGTERM}) {
    ProgramInTerminal program;
    ASSERT_TRUE(program.pane.WaitFor(ShowsQuitLine)) << program.pane.Dump();
    const int pid = program.pane.ChildOfShell();
    ASSERT_GT(pid, 0);
    kill(pid, signal);
    ASSERT_TRUE(program.WaitForExit()) << "signal " << signal << "\n" << program.pane.Dump();
    EXPECT_EQ(program.directory.Read("exit.code"), "0\n") << "signal " << signal;
    EXPECT_EQ(program.directory.Read("stty.after"), program.directory.Read("stty.before")) << "signal " << signal;
    EXPECT_TRUE(program.pane.CursorVisible()) << "signal " << signal;
  }
}

TEST(Terminal, AMissingFileShowsTheReportAndWaitsForAKey) {
  ProgramInTerminal program;
  std::filesystem::remove(program.directory.path() / "TB.ASC");
  // The files were placed before the program started; start it again without TB.ASC.
  TmuxPane pane(std::string("env TERM=xterm-256color LANG=C.UTF-8 ") + QTBOARD_BINARY +
                    "; echo $? > exit.part; mv exit.part exit.code; exec sleep 600",
                program.directory.path().string());
  const auto shows_prompt = [](const std::vector<std::string>& lines) {
    return lines.size() >= 15 && lines[14] == "Hit any key to return to system";
  };
  ASSERT_TRUE(pane.WaitFor(shows_prompt)) << pane.Dump();
  const std::vector<std::string> lines = pane.CaptureText();
  EXPECT_TRUE(lines[12].starts_with("File not found in module QTBOARD  at address 2C4E:")) << pane.Dump();
  EXPECT_EQ(lines[13], "");
  EXPECT_EQ(lines[3], "");  // nothing of the board was drawn
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  pane.SendKeys("x");
  ASSERT_TRUE(pane.WaitFor([&](const auto&) { return program.directory.Exists("exit.code"); })) << pane.Dump();
  EXPECT_EQ(program.directory.Read("exit.code"), "0\n");
  EXPECT_TRUE(pane.CursorVisible());
}

TEST(Terminal, OnALargerTerminalNothingButTheBoardStaysOnTheScreen) {
  TempDirectory directory;
  ProgramInTerminal::WithSampleData(directory);
  const std::string junk(100, '#');
  TmuxPane pane(
      "for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30; do echo \"" + junk +
          "\"; done; env TERM=xterm-256color LANG=C.UTF-8 " + QTBOARD_BINARY + "; exec sleep 600",
      directory.path().string(), 100, 30);
  ASSERT_TRUE(pane.WaitFor(ShowsQuitLine)) << pane.Dump();
  const std::vector<std::string> lines = pane.CaptureText();
  for (std::size_t row = 0; row < lines.size(); ++row) {
    EXPECT_EQ(lines[row].find('#'), std::string::npos) << "row " << row + 1 << ": " << lines[row];
  }
}

TEST(Terminal, OnASmallerTerminalTheRowsThatFitStayInPlace) {
  TempDirectory directory;
  ProgramInTerminal::WithSampleData(directory);
  TmuxPane pane(std::string("env TERM=xterm-256color LANG=C.UTF-8 ") + QTBOARD_BINARY + "; exec sleep 600",
                directory.path().string(), 70, 20);
  // Rows 21 to 25 have no room: drawn anyway, they would land on row 20 and blank it.
  ASSERT_TRUE(pane.WaitFor(ShowsQuitLine)) << pane.Dump();
  const std::vector<std::string> lines = pane.CaptureText();
  EXPECT_EQ(lines[3], "                           Vantrel Quote DOOR Ver. 2.2");
  EXPECT_EQ(lines[12], "        OPEN          4.3977   1.1072   0.9837   0.9645   0.9146    0.");
}

// vt100's entry asks for padding after moves and attribute changes ("$<5>").
TEST(Terminal, PaddingInTheTerminalDescriptionNeverShows) {
  ProgramInTerminal program("vt100");
  ASSERT_TRUE(program.pane.WaitFor(ShowsQuitLine)) << program.pane.Dump();
  const std::vector<std::string> lines = program.pane.CaptureText();
  for (const std::string& line : lines) EXPECT_EQ(line.find("$<"), std::string::npos) << line;
  EXPECT_EQ(lines[3], "                           Vantrel Quote DOOR Ver. 2.2");
  program.pane.SendKeys("q");
  ASSERT_TRUE(program.WaitForExit()) << program.pane.Dump();
  EXPECT_EQ(program.directory.Read("stty.after"), program.directory.Read("stty.before"));
}

TEST(Terminal, FunctionAndCursorKeysAreOneKeyEach) {
  ProgramInTerminal program;
  ASSERT_TRUE(program.pane.WaitFor(ShowsQuitLine)) << program.pane.Dump();
  // Each key's escape sequence is one key: nothing of it is taken as a Q.
  program.pane.SendKeys("F1 Up PageDown Escape Home");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(program.directory.Exists("exit.code"));
  program.pane.SendKeys("Q");
  ASSERT_TRUE(program.WaitForExit()) << program.pane.Dump();
  EXPECT_EQ(program.directory.Read("exit.code"), "0\n");
}

TEST(Terminal, AContinueRepaintsTheBoard) {
  ProgramInTerminal program;
  ASSERT_TRUE(program.pane.WaitFor(ShowsQuitLine)) << program.pane.Dump();
  const int pid = program.pane.ChildOfShell();
  ASSERT_GT(pid, 0);
  // Something else writes over the screen while the program is away.
  std::ofstream(program.pane.TerminalDevice()) << "\033[20;1HSCRIBBLED OVER" << std::flush;
  ASSERT_TRUE(
      program.pane.WaitFor([](const auto& lines) { return lines.size() >= 20 && lines[19].starts_with("SCRIBBLED"); }));
  kill(pid, SIGCONT);
  EXPECT_TRUE(program.pane.WaitFor(ShowsQuitLine)) << program.pane.Dump();
  program.pane.SendKeys("q");
  ASSERT_TRUE(program.WaitForExit()) << program.pane.Dump();
}

}  // namespace
