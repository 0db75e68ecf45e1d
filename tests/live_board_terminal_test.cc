// The live board and the time limits of the real program, in tmux panes and on
// pseudo-terminals of their own, with a feed written by the test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "support/file_opens_in_directory.h"
#include "support/process_probe.h"
#include "support/pseudo_terminal_run.h"
#include "support/temp_directory.h"
#include "support/terminal_emulator.h"
#include "support/tmux_pane.h"
#include "testing/series_files.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QTBOARD_UNDER_ADDRESS_SANITIZER
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QTBOARD_UNDER_ADDRESS_SANITIZER
#endif

namespace {

#ifdef QTBOARD_UNDER_ADDRESS_SANITIZER
// A constant in place of the macro, so the memory check below is compiled in both kinds of build
// and only skipped at run time.
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using testing_host::FileOpensInDirectory;
using testing_host::ProcessProbe;
using testing_host::TempDirectory;
using testing_host::TmuxPane;

// Date, open, high, low, close and two more numbers that the value rows do not show. The board
// gives a hundredth of each price: 456.35 appears as 4.5635.
const std::string kRecord = "941230,456.35,457.00,455.10,456.20,1000,2000\r\n";
// Differs from kRecord in every value the board shows, each with the same number of digits, so a
// new value covers the old one exactly.
const std::string kNewRecord = "941231,457.35,458.00,456.10,457.25,1100,2100\r\n";
const std::vector<std::string> kEnvironment{"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
// Screen columns counted from 1. The last value stands ten columns after the one before it, the
// others nine.
constexpr int kValueColumns[6] = {23, 32, 41, 50, 59, 69};

// The board's value rows when every series holds kRecord, and with one column's
// series (0 for SP, 2 for TB) holding kNewRecord.
std::vector<std::string> ValueRows(int new_column = -1) {
  const char* const labels[5] = {"OPEN ", "HIGH ", "LOW  ", "CLOSE", "DATE "};
  const char* const old_values[5] = {"4.5635", "4.5700", "4.5510", "4.5620", "941230"};
  const char* const new_values[5] = {"4.5735", "4.5800", "4.5610", "4.5725", "941231"};
  std::vector<std::string> rows;
  for (int row = 0; row < 5; ++row) {
    // 8 + 5 + 9 = 22 characters, so the first value starts in column 23. The labels are padded to
    // five characters to keep that true for each row.
    std::string text = "        " + std::string(labels[row]) + std::string(9, ' ');
    for (int column = 0; column < 6; ++column) {
      // Pads up to the column before the value: for column 32 the text grows from 28 characters to
      // 31. No blanks follow the last value, as captured lines have none at their end either.
      text.resize(static_cast<std::size_t>(kValueColumns[column] - 1), ' ');
      text += column == new_column ? new_values[row] : old_values[row];
    }
    rows.push_back(text);
  }
  return rows;
}

void WriteSeries(const TempDirectory& directory) {
  for (const std::string_view name : testing_host::kSeriesFileNames) directory.Write(name, kRecord);
}

// As a feed should: a new file under another name, renamed over the old one.
void ReplaceByRename(const TempDirectory& directory, const std::string& name, const std::string& contents) {
  // Written under the other name first, because a rename within one directory is a single step: a
  // reader opens either the old file or the complete new one, never a part.
  directory.Write(name + ".NEW", contents);
  std::filesystem::rename(directory.path() / (name + ".NEW"), directory.path() / name);
}

// Appends `bytes` to the file and closes it, as a feed that writes in place.
void AppendAndClose(const TempDirectory& directory, const std::string& name, const std::string& bytes) {
  // There is no O_CREAT, so the file must exist already. A failed ASSERT in this function leaves
  // only the function; the test that called it goes on.
  const int fd = open((directory.path() / name).c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ASSERT_EQ(close(fd), 0);
}

// True only if all five value rows match to the character. With -1 no column is taken as new, so
// the rows must show kRecord throughout.
bool ShowsValueRows(const std::vector<std::string>& lines, int new_column) {
  const std::vector<std::string> rows = ValueRows(new_column);
  if (lines.size() < 25) return false;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    // Index 12 is screen row 13, the first value row; the check for 25 lines above keeps the index
    // in range.
    if (lines[12 + row] != rows[row]) return false;
  }
  return true;
}

// An empty string stands for a blank last row and for a capture of fewer than 25 lines alike, so a
// test for "" belongs next to one that needs the full screen.
std::string LastRow(const std::vector<std::string>& lines) { return lines.size() >= 25 ? lines[24] : ""; }

// The program in a tmux pane of its own, with `options`, in a directory of six
// series files; the shell notes its exit code and keeps the pane open.
struct DoorInPane {
  // The exit code is written to another name and then moved, so once exit.code exists it is
  // complete. The shell then becomes a long sleep, which keeps the pane and its last picture there
  // to be captured.
  explicit DoorInPane(const std::string& options)
      : started(Clock::now()),
        pane("env TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 " QTBOARD_BINARY " " + options +
                 "; echo $? > exit.part; mv exit.part exit.code; exec sleep 600",
             WithSeries(directory)) {}

  // Returns the directory for the pane to start in, but fills it first, so the program finds its
  // files from the start.
  static std::string WithSeries(const TempDirectory& directory) {
    WriteSeries(directory);
    return directory.path().string();
  }
  bool WaitForBoard() const {
    // Waits for the values and not just for any text, since the screen may be captured while it is
    // still being painted.
    return pane.WaitFor([](const auto& lines) { return ShowsValueRows(lines, -1); });
  }
  bool WaitForExit() const {
    return pane.WaitFor([this](const auto&) { return directory.Exists("exit.code"); });
  }
  // Includes the line end that echo writes, so a clean exit reads "0\n".
  std::string ExitCode() const { return directory.Read("exit.code"); }

  // The order of these members matters: they are built from top to bottom, so the directory exists
  // before the pane uses it. `started` is taken before the program runs, so a time measured from
  // it is never shorter than the program's own.
  TempDirectory directory;
  Clock::time_point started;
  TmuxPane pane;
};

// What a pane's cells hold, character and colours, for comparing whole screens.
std::string CellText(const testing_host::PaneCell& cell) {
  // The slashes keep the numbers apart: without them colours 1 and 12 would read the same as 11
  // and 2.
  return cell.character + "/" + std::to_string(cell.foreground) + "/" + std::to_string(cell.background) +
         (cell.bold ? "b" : "") + (cell.blink ? "k" : "");
}

TEST(LiveBoardInAPane, ARenamedFileShowsItsValuesWhereTheOldStoodAndNothingElseChanges) {
  DoorInPane door("--watch");
  ASSERT_TRUE(door.WaitForBoard()) << door.pane.Dump();
  const testing_host::PaneCells before = door.pane.CaptureCells();

  // The file now holds both records, so the board must take its values from the last one.
  ReplaceByRename(door.directory, "SP.ASC", kRecord + kNewRecord);
  ASSERT_TRUE(door.pane.WaitFor([](const auto& lines) { return ShowsValueRows(lines, 0); }, std::chrono::seconds(2)))
      << door.pane.Dump();
  const testing_host::PaneCells after = door.pane.CaptureCells();
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      // Rows 13 to 17 and the six columns of a value such as "4.5735", starting at the first of
      // kValueColumns.
      const bool value_of_sp = row >= 13 && row <= 17 && column >= 23 && column <= 28;
      const testing_host::PaneCell& was = before[row - 1][column - 1];
      const testing_host::PaneCell& is = after[row - 1][column - 1];
      if (value_of_sp) {
        // The characters here are meant to change and were checked by the wait above, so only the
        // colour is compared.
        EXPECT_EQ(is.foreground, was.foreground) << "row " << row << " column " << column;
      } else {
        EXPECT_EQ(CellText(is), CellText(was)) << "row " << row << " column " << column;
      }
    }
  }
  door.pane.SendKeys("q");
  ASSERT_TRUE(door.WaitForExit()) << door.pane.Dump();
  EXPECT_EQ(door.ExitCode(), "0\n");
}

TEST(LiveBoardInAPane, ARecordCutShortShowsWhyOnTheLastRowUntilTheRestOfItComes) {
  DoorInPane door("--watch");
  ASSERT_TRUE(door.WaitForBoard()) << door.pane.Dump();

  // Ends within the record, after three of its seven fields and without a line end, but the file
  // is closed, so the program tries to load it.
  AppendAndClose(door.directory, "TB.ASC", "941231,457.35,458.00");
  ASSERT_TRUE(door.pane.WaitFor(
      [](const auto& lines) { return LastRow(lines) == "Update failed: Input past end of file in TB.ASC"; },
      std::chrono::seconds(2)))
      << door.pane.Dump();
  // A failed update must leave the old values standing; only the last row tells of it.
  EXPECT_TRUE(ShowsValueRows(door.pane.CaptureText(), -1)) << door.pane.Dump();
  EXPECT_EQ(door.pane.CaptureCells()[24][0].foreground, 12);

  // Completes the same record in place. The next load then succeeds, which has to bring the new
  // values and clear the message together.
  AppendAndClose(door.directory, "TB.ASC", ",456.10,457.25,1100,2100\r\n");
  ASSERT_TRUE(door.pane.WaitFor([](const auto& lines) { return ShowsValueRows(lines, 2) && LastRow(lines).empty(); },
                                std::chrono::seconds(2)))
      << door.pane.Dump();
  door.pane.SendKeys("q");
  ASSERT_TRUE(door.WaitForExit()) << door.pane.Dump();
  EXPECT_EQ(door.ExitCode(), "0\n");
}

TEST(LiveBoardInAPane, AFileWrittenAByteAtATimeLoadsOnceAfterItsWriterClosesIt) {
  DoorInPane door("--watch");
  FileOpensInDirectory opens(door.directory.path());
  ASSERT_TRUE(door.WaitForBoard()) << door.pane.Dump();
  const std::vector<std::string> board = door.pane.CaptureText();
  // The first load has read the file too, so later counts are compared with this one.
  const int loads_before = opens.ReadsOf("TB.ASC");

  const int fd = open((door.directory.path() / "TB.ASC").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // The record has 46 bytes, so the pause is 3000 / 46 = 65 ms and the writing takes about three
  // seconds, long enough for a load that did not wait for the close to show.
  const milliseconds spacing(3000 / static_cast<int>(kNewRecord.size()));
  for (const char byte : kNewRecord) {
    ASSERT_EQ(write(fd, &byte, 1), 1);
    std::this_thread::sleep_for(spacing);
    // The byte is printed as a number, so that the carriage return and line feed at the end can be
    // read in a failure.
    EXPECT_EQ(door.pane.CaptureText(), board) << "after byte " << static_cast<int>(byte);
  }
  EXPECT_EQ(opens.ReadsOf("TB.ASC"), loads_before);
  ASSERT_EQ(close(fd), 0);

  ASSERT_TRUE(door.pane.WaitFor([](const auto& lines) { return ShowsValueRows(lines, 2); }, std::chrono::seconds(2)))
      << door.pane.Dump();
  EXPECT_EQ(LastRow(door.pane.CaptureText()), "");
  // Exactly one more: the many writes and the close together must cause a single load.
  EXPECT_EQ(opens.ReadsOf("TB.ASC"), loads_before + 1);
  door.pane.SendKeys("q");
  ASSERT_TRUE(door.WaitForExit()) << door.pane.Dump();
}

// The emulated screen's value rows, as the pane's text would show them.
std::vector<std::string> EmulatedLines(const testing_host::TerminalEmulator& screen) {
  std::vector<std::string> lines;
  for (int row = 1; row <= 25; ++row) {
    std::string line;
    for (int column = 1; column <= 80; ++column) line += screen.At(row, column).character;
    // For a row of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so the whole line
    // is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  return lines;
}

// The program on a pseudo-terminal of its own, with `options`, in a directory of
// six series files, which `prepare` may change before it starts.
struct DoorOnPseudoTerminal {
  explicit DoorOnPseudoTerminal(const std::vector<std::string>& options,
                                const std::vector<std::string>& environment = kEnvironment,
                                const std::function<void(const TempDirectory&)>& prepare = {})
      : program(Prepared(directory, prepare), environment, false, options) {}

  static std::filesystem::path Prepared(const TempDirectory& directory,
                                        const std::function<void(const TempDirectory&)>& prepare) {
    // The standard files come first, so `prepare` can replace any of them, and both are done
    // before the program starts.
    WriteSeries(directory);
    // An empty function is the default and would throw if called.
    if (prepare) prepare(directory);
    return directory.path();
  }

  // Reads until the emulated screen shows `ready`.
  bool ReadUntilScreen(const std::function<bool(const std::vector<std::string>&)>& ready,
                       milliseconds limit = std::chrono::seconds(10)) {
    return program.ReadUntil(
        [&](const std::string& transcript) {
          // The transcript holds everything since the start, so only the part after `fed` goes to
          // the emulator; feeding the old bytes again would replay old moves and text on the
          // current screen. Both members outlive the call, so a later wait goes on where this one
          // stopped.
          screen.Feed(std::string_view(transcript).substr(fed));
          fed = transcript.size();
          return ready(EmulatedLines(screen));
        },
        limit);
  }

  // Declared ahead of the program, which is built from its path, and so also destroyed after it.
  TempDirectory directory;
  testing_host::ProgramOnPseudoTerminal program;
  testing_host::TerminalEmulator screen{80, 25, /*background_erases=*/true};
  std::size_t fed = 0;
};

TEST(LiveBoardOnAPseudoTerminal, AnUpdateSendsOnlyTheChangedCellsAndTheMovesToThem) {
  DoorOnPseudoTerminal door({"--watch"});
  ASSERT_TRUE(door.ReadUntilScreen([](const auto& lines) { return ShowsValueRows(lines, -1); }));
  // Marks the end of the first painting in the transcript; what follows belongs to the update.
  const std::size_t board_bytes = door.program.transcript().size();

  ReplaceByRename(door.directory, "SP.ASC", kRecord + kNewRecord);
  ASSERT_TRUE(door.ReadUntilScreen([](const auto& lines) { return ShowsValueRows(lines, 0); }, std::chrono::seconds(2)))
      << door.program.transcript().substr(board_bytes);
  const std::string update = door.program.transcript().substr(board_bytes);
  // Five runs of at most six digits, each after one cursor move of at most
  // eight bytes ("ESC [ 13 ; 23 H"); the colour stays as the board left it.
  EXPECT_LE(update.size(), 5u * (8 + 6)) << update;
  // A wipe would mean the screen was painted anew and not changed in place.
  EXPECT_EQ(update.find("\033[2J"), std::string::npos);
  std::cout << "bytes sent for the update of SP.ASC: " << update.size() << " (the whole board: " << board_bytes
            << ")\n";
  door.program.Type("q");
  EXPECT_TRUE(door.program.ReadToTheEnd());
}

TEST(LiveBoardOnAPseudoTerminal, AThousandUpdatesInTenSecondsLoadFarFewerTimesInTheMemoryOfOneLoad) {
  DoorOnPseudoTerminal door({"--watch"});
  FileOpensInDirectory opens(door.directory.path());
  ASSERT_TRUE(door.ReadUntilScreen([](const auto& lines) { return ShowsValueRows(lines, -1); }));
  // Taken after the first load, so it already includes the memory that one load needs.
  const long peak_before = ProcessProbe::PeakResidentKib(door.program.pid());
  const int loads_before = opens.ReadsOf("SP.ASC");

  constexpr int kUpdates = 1000;
  std::atomic<int> made{0};
  std::thread feed([&] {
    const Clock::time_point start = Clock::now();
    for (int update = 0; update < kUpdates; ++update) {
      // Each update has its own time counted from the start, so a slow write does not delay the
      // ones after it: 1000 updates at 10 ms make ten seconds.
      std::this_thread::sleep_until(start + milliseconds(10 * update));
      char close[16];
      // Gives 400.00 up to 409.99, for instance 402.50 for update 250, so each file differs from
      // the one before it.
      std::snprintf(close, sizeof close, "%d.%02d", 400 + update / 100, update % 100);
      ReplaceByRename(door.directory, "SP.ASC", "941230,456.35,457.00,455.10," + std::string(close) + ",1,2\r\n");
      made = update + 1;
    }
  });
  // Q near the end of the feed, while it still writes.
  while (made < kUpdates - 50) {
    // The output has to be read all the while; a program whose terminal is full would block in its
    // write and neither load nor see the key.
    door.program.ReadWhatIsThere();
    std::this_thread::sleep_for(milliseconds(20));
  }
  // Read before Q is typed, while the process is sure to be there.
  const long peak_after = ProcessProbe::PeakResidentKib(door.program.pid());
  const int loads = opens.ReadsOf("SP.ASC") - loads_before;
  const Clock::time_point typed = Clock::now();
  door.program.Type("q");
  const std::optional<int> status = door.program.WaitForEnd(std::chrono::seconds(2));
  const auto answered = std::chrono::duration_cast<milliseconds>(Clock::now() - typed);
  // Joined before the first ASSERT, which may leave the test: destroying a thread that is still
  // joinable ends the whole test program.
  feed.join();

  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  // At most one load per half second, and loads all the same.
  EXPECT_GE(loads, 5);
  // The loop ends after about 950 updates, or 9.5 seconds, which at two loads a second makes 19;
  // the rest is room for slow machines.
  EXPECT_LE(loads, 25);
  std::cout << made << " updates: " << loads << " loads; Q answered in " << answered.count() << " ms; peak resident "
            << peak_before << " KiB after the first load, " << peak_after << " KiB after the loads\n";
  // The sanitizer holds on to freed memory for a while: only the build without it tells.
  if (!kUnderAddressSanitizer) {
    EXPECT_LE(peak_after, peak_before + 256);
  }
}

// SP.ASC as one field of `size` bytes, which takes long to cut.
void WriteLongField(const std::filesystem::path& file, std::size_t size) {
  std::ofstream out(file, std::ios::binary);
  const std::string chunk(std::size_t{1} << 20, 'x');
  out << "456.35";
  // Writes whole chunks of 1 MiB, so the size is rounded up to the next one; 100 MiB takes exactly
  // 100.
  for (std::size_t written = 0; written < size; written += chunk.size()) out << chunk;
  out << ",457.00,455.10,456.20,1000,2000,941230\r\n";
}

TEST(LiveBoardOnAPseudoTerminal, QDuringTheLoadOfALargeFileCutsTheLoadShort) {
  DoorOnPseudoTerminal door({"--watch"}, kEnvironment, [](const TempDirectory& directory) {
    WriteLongField(directory.path() / "SP.ASC", std::size_t{100} << 20);
  });
  FileOpensInDirectory opens(door.directory.path());
  // Waits for the menu text and not for the value rows, as the changed SP.ASC does not give the
  // usual ones.
  ASSERT_TRUE(door.program.ReadUntil("<Q>uit"));
  // Both counts are taken after the first load, so that only what the next load does is measured.
  const int sp_opens = opens.OpensOf("SP.ASC");
  const int ts_reads = opens.ReadsOf("TS.ASC");

  // Changing the small file is enough to start a load, and that load comes to the large SP.ASC
  // before it reaches TS.ASC.
  ReplaceByRename(door.directory, "TS.ASC", kRecord + kNewRecord);
  // Q must arrive while SP.ASC is being cut, so the test waits until the file has been opened once
  // more.
  ASSERT_TRUE(opens.WaitForOpens("SP.ASC", sp_opens, std::chrono::seconds(2)));
  const Clock::time_point typed = Clock::now();
  door.program.Type("q");
  const std::optional<int> status = door.program.WaitForEnd(std::chrono::seconds(10));
  const auto answered = std::chrono::duration_cast<milliseconds>(Clock::now() - typed);
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  // The load ended within SP.ASC: the next file was never read again.
  EXPECT_EQ(opens.ReadsOf("TS.ASC"), ts_reads);
  std::cout << "Q during the load of a 100 MiB SP.ASC answered in " << answered.count() << " ms\n";
}

TEST(LiveBoardOnAPseudoTerminal, AHangUpEndsTheWatchingDoorWithinASecond) {
  DoorOnPseudoTerminal door({"--watch"});
  ASSERT_TRUE(door.program.ReadUntil("<Q>uit"));
  // Only in its key wait does a hang-up ask for the orderly end.
  ASSERT_TRUE(testing_host::PollUntil([&] {
    // Gives the number of the system call the process is waiting in. Which of the two the key wait
    // uses depends on the C library and the machine, so either will do.
    const long call = ProcessProbe::BlockedIn(door.program.pid());
    return call == SYS_poll || call == SYS_ppoll;
  }));
  door.program.HangUp();
  const std::optional<int> status = door.program.WaitForEnd(std::chrono::seconds(1));
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
}

TEST(LiveBoardOnAPseudoTerminal, WatchOnATerminalThatCannotPlaceTheCursorIsRefusedWithNothingDrawn) {
  // The dumb entry has no cursor movement, so the program must treat this caller as one of plain
  // text.
  DoorOnPseudoTerminal door({"--watch"}, {"TERM=dumb", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"});
  EXPECT_TRUE(door.program.ReadToTheEnd());
  // Compared with the whole transcript, so a single escape sequence sent before the refusal would
  // fail the test.
  EXPECT_EQ(door.program.transcript(),
            "qtboard: option '--watch' needs a screen, and this caller gets plain text (output redirected, or ASCII "
            "emulation)\r\n");
  const std::optional<int> status = door.program.WaitForEnd(std::chrono::seconds(1));
  ASSERT_TRUE(status);
  // Status 2 sets the refused option apart from an orderly end, which gives 0.
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 2);
}

// The limit is given in minutes: 0.05 of a minute is the 3 seconds of this line.
const std::string kIdleLine = "No key for 3 seconds; returning to system";

TEST(TimeLimitsInAPane, NoKeyForTheIdleLimitEndsTheDoorWithTheLineOnTheLastRowAndAKeyRestartsTheCount) {
  // Two doors run side by side with the same limit, so the one left alone shows when the other
  // would have ended without its key.
  DoorInPane idle("--idle 0.05");
  DoorInPane with_key("--idle 0.05");
  ASSERT_TRUE(idle.WaitForBoard()) << idle.pane.Dump();
  ASSERT_TRUE(with_key.WaitForBoard()) << with_key.pane.Dump();
  // Halfway through the limit, so the second door's line is due about 4.5 seconds after its start
  // and not after 3.
  std::this_thread::sleep_until(with_key.started + milliseconds(1500));
  const Clock::time_point key = Clock::now();
  with_key.pane.SendKeys("x");

  const auto shows_line = [](const auto& lines) { return LastRow(lines) == kIdleLine; };
  ASSERT_TRUE(idle.pane.WaitFor(shows_line)) << idle.pane.Dump();
  const Clock::time_point idle_line = Clock::now();
  // The first door has just run out of time; the second must still be waiting.
  EXPECT_FALSE(shows_line(with_key.pane.CaptureText())) << with_key.pane.Dump();
  ASSERT_TRUE(with_key.pane.WaitFor(shows_line)) << with_key.pane.Dump();
  const Clock::time_point key_line = Clock::now();

  // Counted from the start of the door, and again from the key.
  EXPECT_GE(idle_line - idle.started, milliseconds(3000));
  EXPECT_LT(idle_line - idle.started, milliseconds(6000));
  // Measured from before the key was sent, so the full limit has to pass again. The upper bound
  // leaves three seconds for slow machines.
  EXPECT_GE(key_line - key, milliseconds(3000));
  EXPECT_LT(key_line - key, milliseconds(6000));
  const testing_host::PaneCells cells = idle.pane.CaptureCells();
  EXPECT_EQ(cells[24][0].foreground, 14);
  EXPECT_TRUE(ShowsValueRows(idle.pane.CaptureText(), -1)) << idle.pane.Dump();

  // Then the end as after Q: the screen cleared, exit code 0.
  for (const DoorInPane* door : {&idle, &with_key}) {
    ASSERT_TRUE(door->WaitForExit()) << door->pane.Dump();
    EXPECT_EQ(door->ExitCode(), "0\n");
    EXPECT_EQ(door->pane.CaptureText().front(), "") << door->pane.Dump();
    // The idle line must be gone as well, cleared with the rest of the screen.
    EXPECT_EQ(LastRow(door->pane.CaptureText()), "") << door->pane.Dump();
  }
}

TEST(TimeLimitsInAPane, TheTimeLeftEndsTheDoorThoughKeysKeepComing) {
  // 0.02 of a minute is 1.2 seconds, while the idle limit of a whole minute is far off, so only
  // the time left can end this door.
  DoorInPane door("--time-left 0.02 --idle 1 --watch");
  ASSERT_TRUE(door.WaitForBoard()) << door.pane.Dump();
  const auto time_up = [](const auto& lines) { return LastRow(lines) == "Your time is up; returning to system"; };
  // Bounds the loop below, which would otherwise send keys for ever if the line never came.
  const Clock::time_point give_up = Clock::now() + std::chrono::seconds(10);
  while (!time_up(door.pane.CaptureText()) && Clock::now() < give_up) door.pane.SendKeys("x");
  ASSERT_TRUE(time_up(door.pane.CaptureText())) << door.pane.Dump();
  // `started` lies before the program's own start, so the door cannot have ended early if this
  // holds.
  EXPECT_GE(Clock::now() - door.started, milliseconds(1200));
  ASSERT_TRUE(door.WaitForExit()) << door.pane.Dump();
  EXPECT_EQ(door.ExitCode(), "0\n");
}

}  // namespace
