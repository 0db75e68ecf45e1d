#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/temp_directory.h"
#include "support/tmux_pane.h"

namespace {

using testing_host::TempDirectory;
using testing_host::TmuxPane;

// The program in a real terminal; the shell around it notes the terminal
// settings before and after and the exit code, then keeps the pane open.
struct ProgramInTerminal {
  explicit ProgramInTerminal(const std::string& locale = "C.UTF-8")
      : pane("stty -g > stty.before; env TERM=xterm-256color LANG=" + locale + " LC_ALL=" + locale + " " +
                 QTBOARD_BINARY + "; echo $? > exit.code; stty -g > stty.after; exec sleep 600",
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
  ASSERT_TRUE(program.pane.WaitFor([](const auto& lines) { return lines.size() >= 20 && lines[19].starts_with("SCRIBBLED"); }));
  kill(pid, SIGCONT);
  EXPECT_TRUE(program.pane.WaitFor(ShowsQuitLine)) << program.pane.Dump();
  program.pane.SendKeys("q");
  ASSERT_TRUE(program.WaitForExit()) << program.pane.Dump();
}

}  // namespace
