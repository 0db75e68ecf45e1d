#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>

#include "support/board_lines.h"
#include "support/process_probe.h"
#include "support/temp_directory.h"
#include "support/tmux_pane.h"
#include "testing/series_files.h"

namespace {

using testing_host::PollUntil;
using testing_host::ProcessProbe;
using testing_host::ShowsNote;
using testing_host::ShowsQuitLine;
using testing_host::TempDirectory;
using testing_host::TmuxPane;

struct Setting {
  std::string terminal = "xterm-256color";
  std::string locale = "C.UTF-8";
  std::string shell_first;             // shell commands run before the program, such as a trap
  std::string keys_from;               // a command whose output the program reads for its keys
  const char* missing_file = nullptr;  // a sample file left out
  int columns = 80;
  int rows = 25;
};

// The program in a real terminal, in a directory of its own with the sample
// files, as a job of a job-control shell (so that a stop really stops it). The
// subshell around it notes the terminal settings before and after and
// the exit code, then keeps the pane open. Each file is moved into place only
// once written, so a test never reads it half done.
struct ProgramInTerminal {
  explicit ProgramInTerminal(const Setting& setting = {})
      : pane("set -m; (ulimit -c 0; " + setting.shell_first + " stty -g > stty.before; " + setting.keys_from +
                 " env TERM=" + setting.terminal + " LANG=" + setting.locale + " LC_ALL=" + setting.locale + " " +
                 QTBOARD_BINARY +
                 "; echo $? > exit.part; stty -g > stty.part; mv exit.part exit.code; mv stty.part stty.after);"
                 " exec sleep 600",
             WithSampleData(directory, setting.missing_file), setting.columns, setting.rows) {}

  static std::string WithSampleData(const TempDirectory& directory, const char* missing_file = nullptr) {
    for (const std::string_view name : testing_host::kSeriesFileNames) {
      if (missing_file != nullptr && name == missing_file) continue;
      std::filesystem::copy_file(std::filesystem::path(QTBOARD_SOURCE_DIR) / "examples" / name,
                                 directory.path() / name);
    }
    return directory.path().string();
  }

  bool WaitForExit() const {
    return pane.WaitFor([this](const auto&) { return directory.Exists("stty.after"); });
  }
  int Pid() const { return pane.ProcessNamed("qtboard"); }
  bool Exited() const { return directory.Exists("exit.code"); }
  std::string ExitCode() const { return directory.Read("exit.code"); }
  bool TerminalAsFound() const { return directory.Read("stty.after") == directory.Read("stty.before"); }
  std::string SettingsNow() const { return testing_host::TerminalSettingsOf(pane.TerminalDevice()); }

  // Sends `keys` and waits until the program has read at least `bytes` bytes more
  // and waits again, still running.
  bool SendKeysAndSeeThemRead(int pid, const std::string& keys, long bytes) const {
    const long before = ProcessProbe::BytesRead(pid);
    pane.SendKeys(keys);
    return PollUntil(
               [&] { return ProcessProbe::BytesRead(pid) >= before + bytes && ProcessProbe::State(pid) == 'S'; }) &&
           !Exited();
  }

  TempDirectory directory;
  TmuxPane pane;
};

TEST(Terminal, QuitLineInWhiteWithTheCursorHiddenCtrlCIgnoredAndQEnds) {
  ProgramInTerminal program;
  ASSERT_TRUE(program.pane.WaitFor(ShowsQuitLine)) << program.pane.Dump();

  const testing_host::PaneCells cells = program.pane.CaptureCells();
  for (int column = 38; column < 44; ++column) {
    EXPECT_EQ(cells[19][column].foreground, 15) << "column " << column + 1;
    EXPECT_EQ(cells[19][column].background, 0) << "column " << column + 1;
  }
  EXPECT_FALSE(program.pane.CursorVisible());

  const int pid = program.Pid();
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(program.SendKeysAndSeeThemRead(pid, "C-c x", 2));
  EXPECT_TRUE(ShowsQuitLine(program.pane.CaptureText())) << program.pane.Dump();

  program.pane.SendKeys("q");
  ASSERT_TRUE(program.WaitForExit()) << program.pane.Dump();
  EXPECT_EQ(program.ExitCode(), "0\n");
  EXPECT_TRUE(program.TerminalAsFound());
  EXPECT_TRUE(program.pane.CursorVisible());
}

// Each price and date of the sample board, right-aligned under its heading.
TEST(Terminal, TheBoardShowsEveryTextAtItsColumnsInItsColours) {
  ProgramInTerminal program;
  ASSERT_TRUE(program.pane.WaitFor(ShowsQuitLine)) << program.pane.Dump();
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

// A charset with no box lines of its own: the entry's line-drawing set draws
// the rules where it has one, a "-" where it has none.
TEST(Terminal, InALatin1LocaleTheRulesComeFromTheLineDrawingSet) {
  TempDirectory locales;
  const std::filesystem::path latin1 = locales.path() / "en_US.ISO-8859-1";
  std::system(("localedef -i en_US -f ISO-8859-1 '" + latin1.string() + "' >/dev/null 2>&1").c_str());
  ASSERT_TRUE(std::filesystem::exists(latin1 / "LC_CTYPE"));
  const struct {
    const char* terminal;
    const char* rule;
  } cases[] = {{"screen", "\u2500"}, {"vt100", "\u2500"}, {"ansi-mini", "-"}};
  for (const auto& [terminal, rule] : cases) {
    Setting setting;
    setting.terminal = terminal;
    setting.locale = "en_US.ISO-8859-1";
    setting.shell_first = "export LOCPATH='" + locales.path().string() + "';";
    ProgramInTerminal program(setting);
    ASSERT_TRUE(program.pane.WaitFor(ShowsQuitLine)) << terminal << program.pane.Dump();
    EXPECT_EQ(program.pane.CaptureText()[3], "                           Vantrel Quote DOOR Ver. 2.2") << terminal;
    const testing_host::PaneCells cells = program.pane.CaptureCells();
    for (int column = 28; column <= 54; ++column) {
      EXPECT_EQ(cells[4][column - 1].character, rule) << terminal << " column " << column << program.pane.Dump();
    }
    EXPECT_EQ(cells[4][54].character, " ") << terminal;
    program.pane.SendKeys("q");
    ASSERT_TRUE(program.WaitForExit()) << terminal << program.pane.Dump();
    EXPECT_TRUE(program.TerminalAsFound()) << terminal;
  }
}

// A signal sent while the program waits for its key, and how the shell must see
// the program end: 0 for the orderly end, else 128 + the signal.
struct SignalCase {
  const char* name;
  int number;
  bool orderly;
};

void PrintTo(const SignalCase& signal, std::ostream* out) { *out << "SIG" << signal.name; }

class TerminalSignal : public testing::TestWithParam<SignalCase> {};

TEST_P(TerminalSignal, LeavesTheTerminalAsFoundWithTheCursorShown) {
  const SignalCase& signal = GetParam();
  ProgramInTerminal program;
  ASSERT_TRUE(program.pane.WaitFor(ShowsQuitLine)) << program.pane.Dump();
  const int pid = program.Pid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, signal.number), 0);
  ASSERT_TRUE(program.WaitForExit()) << program.pane.Dump();
  EXPECT_EQ(program.ExitCode(), std::to_string(signal.orderly ? 0 : 128 + signal.number) + "\n");
  EXPECT_TRUE(program.TerminalAsFound());
  EXPECT_TRUE(program.pane.CursorVisible());
  // No end clears the screen: the board stays.
  EXPECT_TRUE(ShowsQuitLine(program.pane.CaptureText())) << program.pane.Dump();
}

INSTANTIATE_TEST_SUITE_P(EveryClass, TerminalSignal,
                         testing::Values(
                             // the orderly end
                             SignalCase{"HUP", SIGHUP, true}, SignalCase{"INT", SIGINT, true},
                             SignalCase{"TERM", SIGTERM, true},
                             // the default termination
                             SignalCase{"USR1", SIGUSR1, false}, SignalCase{"ALRM", SIGALRM, false},
                             SignalCase{"PROF", SIGPROF, false}, SignalCase{"RTMIN_PLUS_2", SIGRTMIN + 2, false},
                             // crash signals, which dump core where allowed
                             SignalCase{"SEGV", SIGSEGV, false}, SignalCase{"ABRT", SIGABRT, false},
                             SignalCase{"QUIT", SIGQUIT, false}, SignalCase{"BUS", SIGBUS, false},
                             SignalCase{"FPE", SIGFPE, false}),
                         [](const testing::TestParamInfo<SignalCase>& param) { return std::string(param.param.name); });

// nohup, or a host that shields its doors from the caller's interrupt.
TEST(Terminal, SignalsIgnoredAtTheStartStayIgnored) {
  Setting setting;
  setting.shell_first = "trap '' INT HUP;";
  ProgramInTerminal program(setting);
  ASSERT_TRUE(program.pane.WaitFor(ShowsQuitLine)) << program.pane.Dump();
  const int pid = program.Pid();
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(ProcessProbe::Ignores(pid, SIGINT));
  EXPECT_TRUE(ProcessProbe::Ignores(pid, SIGHUP));
  EXPECT_FALSE(ProcessProbe::Ignores(pid, SIGTERM));
  kill(pid, SIGINT);
  kill(pid, SIGHUP);
  // Still waiting: a key is read and the board stays.
  EXPECT_TRUE(program.SendKeysAndSeeThemRead(pid, "x", 1));
  EXPECT_TRUE(ShowsQuitLine(program.pane.CaptureText())) << program.pane.Dump();
  program.pane.SendKeys("q");
  ASSERT_TRUE(program.WaitForExit()) << program.pane.Dump();
  EXPECT_EQ(program.ExitCode(), "0\n");
  EXPECT_TRUE(program.TerminalAsFound());
}

// The screen on the terminal, the keys from a pipe: the terminal's own Ctrl-C
// interrupts the wait for a key, which ends the program the orderly way.
TEST(Terminal, WithKeysFromAPipeCtrlCEndsInOrder) {
  Setting setting;
  // The shell around it takes its own Ctrl-C and carries on.
  setting.shell_first = "trap true INT;";
  setting.keys_from = "sleep 600 |";
  ProgramInTerminal program(setting);
  ASSERT_TRUE(program.pane.WaitFor(ShowsQuitLine)) << program.pane.Dump();
  EXPECT_FALSE(program.pane.CursorVisible());
  program.pane.SendKeys("C-c");
  ASSERT_TRUE(program.WaitForExit()) << program.pane.Dump();
  EXPECT_EQ(program.ExitCode(), "0\n");
  EXPECT_TRUE(program.TerminalAsFound());
  EXPECT_TRUE(program.pane.CursorVisible());
}

TEST(Terminal, AStopPutsTheTerminalBackAndAContinueTakesItAgain) {
  ProgramInTerminal program;
  ASSERT_TRUE(program.pane.WaitFor(ShowsQuitLine)) << program.pane.Dump();
  const int pid = program.Pid();
  ASSERT_GT(pid, 0);
  const std::string found = program.directory.Read("stty.before");
  ASSERT_NE(program.SettingsNow(), found);  // raw mode

  kill(pid, SIGTSTP);
  ASSERT_TRUE(PollUntil([&] { return ProcessProbe::State(pid) == 'T'; }, std::chrono::seconds(1)))
      << "state " << ProcessProbe::State(pid);
  EXPECT_EQ(program.SettingsNow(), found);
  EXPECT_TRUE(PollUntil([&] { return program.pane.CursorVisible(); }));
  const long ticks = ProcessProbe::CpuTicks(pid);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_EQ(ProcessProbe::CpuTicks(pid), ticks);
  EXPECT_EQ(ProcessProbe::State(pid), 'T');

  // Something else writes over the screen while the program is away.
  std::ofstream(program.pane.TerminalDevice()) << "\033[20;1HSCRIBBLED OVER" << std::flush;
  ASSERT_TRUE(
      program.pane.WaitFor([](const auto& lines) { return lines.size() >= 20 && lines[19].starts_with("SCRIBBLED"); }));
  kill(pid, SIGCONT);
  ASSERT_TRUE(program.pane.WaitFor(ShowsQuitLine)) << program.pane.Dump();
  EXPECT_NE(program.SettingsNow(), found);
  EXPECT_TRUE(PollUntil([&] { return !program.pane.CursorVisible(); }));

  EXPECT_TRUE(program.SendKeysAndSeeThemRead(pid, "x", 1));
  program.pane.SendKeys("q");
  ASSERT_TRUE(program.WaitForExit()) << program.pane.Dump();
  EXPECT_EQ(program.ExitCode(), "0\n");
  EXPECT_TRUE(program.TerminalAsFound());
  EXPECT_TRUE(program.pane.CursorVisible());
}

// A stop the program cannot see coming, and a shell that resets the terminal meanwhile.
TEST(Terminal, AfterAnyStopTheContinueTakesTheTerminalBack) {
  ProgramInTerminal program;
  ASSERT_TRUE(program.pane.WaitFor(ShowsQuitLine)) << program.pane.Dump();
  const int pid = program.Pid();
  ASSERT_GT(pid, 0);
  const std::string raw = program.SettingsNow();
  kill(pid, SIGSTOP);
  ASSERT_TRUE(PollUntil([&] { return ProcessProbe::State(pid) == 'T'; }));
  ASSERT_EQ(std::system(("stty sane -F '" + program.pane.TerminalDevice() + "'").c_str()), 0);
  ASSERT_NE(program.SettingsNow(), raw);
  std::ofstream(program.pane.TerminalDevice()) << "\033[2J" << std::flush;
  ASSERT_TRUE(program.pane.WaitFor([](const auto& lines) { return !ShowsQuitLine(lines); }));

  kill(pid, SIGCONT);
  ASSERT_TRUE(program.pane.WaitFor(ShowsQuitLine)) << program.pane.Dump();
  EXPECT_EQ(program.SettingsNow(), raw);
  // Ctrl-C is a key again, not a signal.
  EXPECT_TRUE(program.SendKeysAndSeeThemRead(pid, "C-c", 1));
  program.pane.SendKeys("q");
  ASSERT_TRUE(program.WaitForExit()) << program.pane.Dump();
  EXPECT_EQ(program.ExitCode(), "0\n");
}

TEST(Terminal, AMissingFileShowsTheReportAndWaitsForAKey) {
  Setting setting;
  setting.missing_file = "TB.ASC";
  ProgramInTerminal program(setting);
  const auto shows_prompt = [](const std::vector<std::string>& lines) {
    return lines.size() >= 15 && lines[14] == "Hit any key to return to system";
  };
  ASSERT_TRUE(program.pane.WaitFor(shows_prompt)) << program.pane.Dump();
  const std::vector<std::string> lines = program.pane.CaptureText();
  EXPECT_TRUE(lines[12].starts_with("File not found in module QTBOARD  at address 2C4E:")) << program.pane.Dump();
  EXPECT_EQ(lines[13], "");
  EXPECT_EQ(lines[3], "");  // nothing of the board was drawn
  // Keys typed during the pause before the wait are dropped: send one until it counts.
  EXPECT_TRUE(PollUntil([&] {
    program.pane.SendKeys("x");
    return program.pane.WaitFor([&](const auto&) { return program.Exited(); }, std::chrono::milliseconds(200));
  }));
  ASSERT_TRUE(program.WaitForExit()) << program.pane.Dump();
  EXPECT_EQ(program.ExitCode(), "0\n");
  EXPECT_TRUE(program.TerminalAsFound());
  EXPECT_TRUE(program.pane.CursorVisible());
  // The report stays on the screen.
  EXPECT_TRUE(program.pane.CaptureText()[12].starts_with("File not found")) << program.pane.Dump();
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

TEST(Terminal, OnASmallerTerminalTheRowsThatFitStayInPlaceAboveANote) {
  Setting setting;
  setting.columns = 70;
  setting.rows = 20;
  ProgramInTerminal program(setting);
  ASSERT_TRUE(program.pane.WaitFor([](const auto& lines) { return ShowsNote(lines, 70, 20); })) << program.pane.Dump();
  const std::vector<std::string> lines = program.pane.CaptureText();
  EXPECT_EQ(lines[3], "                           Vantrel Quote DOOR Ver. 2.2");
  EXPECT_EQ(lines[12], "        OPEN          4.3977   1.1072   0.9837   0.9645   0.9146    0.");
  EXPECT_EQ(lines[19], "qtboard needs 80 x 25; this terminal is 70 x 20");
}

TEST(Terminal, ATooSmallTerminalSaysSoUntilItIsLargeEnough) {
  Setting setting;
  setting.columns = 40;
  setting.rows = 12;
  ProgramInTerminal program(setting);
  ASSERT_TRUE(program.pane.WaitFor([](const auto& lines) { return ShowsNote(lines, 40, 12); })) << program.pane.Dump();
  program.pane.Resize(80, 25);
  ASSERT_TRUE(program.pane.WaitFor(ShowsQuitLine)) << program.pane.Dump();
  const std::vector<std::string> lines = program.pane.CaptureText();
  for (const std::string& line : lines) EXPECT_EQ(line.find("80 x 25"), std::string::npos) << line;
  EXPECT_EQ(lines[3], "                           Vantrel Quote DOOR Ver. 2.2");
  program.pane.SendKeys("q");
  ASSERT_TRUE(program.WaitForExit()) << program.pane.Dump();
  EXPECT_EQ(program.ExitCode(), "0\n");
}

// vt100's entry asks for padding after moves and attribute changes ("$<5>").
TEST(Terminal, PaddingInTheTerminalDescriptionNeverShows) {
  Setting setting;
  setting.terminal = "vt100";
  ProgramInTerminal program(setting);
  ASSERT_TRUE(program.pane.WaitFor(ShowsQuitLine)) << program.pane.Dump();
  const std::vector<std::string> lines = program.pane.CaptureText();
  for (const std::string& line : lines) EXPECT_EQ(line.find("$<"), std::string::npos) << line;
  EXPECT_EQ(lines[3], "                           Vantrel Quote DOOR Ver. 2.2");
  program.pane.SendKeys("q");
  ASSERT_TRUE(program.WaitForExit()) << program.pane.Dump();
  EXPECT_TRUE(program.TerminalAsFound());
}

TEST(Terminal, FunctionAndCursorKeysAreOneKeyEach) {
  ProgramInTerminal program;
  ASSERT_TRUE(program.pane.WaitFor(ShowsQuitLine)) << program.pane.Dump();
  const int pid = program.Pid();
  ASSERT_GT(pid, 0);
  // Each key's escape sequence is one key: nothing of it is taken as a Q. At
  // least 3 + 3 + 4 + 1 + 3 bytes.
  EXPECT_TRUE(program.SendKeysAndSeeThemRead(pid, "F1 Up PageDown Escape Home", 14));
  program.pane.SendKeys("Q");
  ASSERT_TRUE(program.WaitForExit()) << program.pane.Dump();
  EXPECT_EQ(program.ExitCode(), "0\n");
}

}  // namespace
