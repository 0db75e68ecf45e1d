// The door as a BBS runs it today: the test host hands it the caller's socket
// in a DOOR32.SYS, and the caller is the real telnet client through luit, in a
// terminal of its own.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "board/board_driver.h"
#include "frame/program.h"
#include "host/code_page_437.h"
#include "support/board_lines.h"
#include "support/child_process.h"
#include "support/door_test_host.h"
#include "support/process_probe.h"
#include "testing/fake_host.h"

namespace {

using testing_host::DoorTestHost;
using testing_host::PollUntil;
using testing_host::ProcessProbe;
using testing_host::ShowsNote;
using testing_host::ShowsQuitLine;
using testing_host::TelnetCaller;
using namespace std::string_literals;

const char* const kExamples = QTBOARD_SOURCE_DIR "/examples";

// The board on the sample data as the console draws it: what the in-memory
// host's display holds when the program waits for its key.
host::DisplayMemory SampleBoard() {
  testing_host::FakeHost fake;
  fake.standard_double.output_is_terminal = true;
  fake.standard_double.input_is_terminal = true;
  for (const std::string name : {"SP", "TS", "TB", "TR", "ED", "MB"}) {
    std::ifstream file(std::string(kExamples) + "/" + name + ".ASC", std::ios::binary);
    fake.files_double.files["C:\\" + name + ".ASC"] =
        std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  frame::RunProgram(fake, board::RunEntry);
  return *fake.display_double.shown;
}

// A bright foreground goes to an ANSI-BBS caller as bold with its dark colour.
int ShownForeground(const testing_host::PaneCell& cell) {
  return cell.bold && cell.foreground >= 0 && cell.foreground < 8 ? cell.foreground + 8 : cell.foreground;
}

bool AnyLineHolds(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// The door started by the host for a telnet caller, with the drop file's
// emulation 1, in a terminal of 80 x 25.
struct TelnetCall {
  TelnetCall() : caller(host.port()) {
    started = host.AcceptAndStartDoor({QTBOARD_BINARY, "--door32", host.drop_file_path().string()}, kExamples);
  }
  bool DoorRunning() { return !host.WaitForExit(std::chrono::milliseconds(0)); }
  // Does `act` and waits until the door has read what the caller sent and waits again.
  bool SeeTheDoorRead(const std::function<void()>& act) {
    const long before = ProcessProbe::BytesRead(host.door_pid());
    act();
    return PollUntil([&] {
      return ProcessProbe::BytesRead(host.door_pid()) > before && ProcessProbe::State(host.door_pid()) == 'S';
    });
  }

  DoorTestHost host;
  TelnetCaller caller;
  bool started = false;
};

TEST(DoorOverTelnet, TheCallerSeesTheWholeBoardInColourAndItsResizesAndKeysAsOnATerminal) {
  TelnetCall call;
  ASSERT_TRUE(call.started);
  const testing_host::TmuxPane& pane = call.caller.pane();
  ASSERT_TRUE(pane.WaitFor(ShowsQuitLine)) << pane.Dump();

  const host::DisplayMemory board = SampleBoard();
  const testing_host::PaneCells cells = pane.CaptureCells();
  ASSERT_EQ(cells.size(), 25u) << pane.Dump();
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const host::Cell& drawn = board.At(row, column);
      const testing_host::PaneCell& shown = cells[row - 1][column - 1];
      std::string character;
      host::AppendUtf8(character, host::CodePage437ToUnicode(drawn.code));
      ASSERT_EQ(shown.character, character) << "row " << row << " column " << column << "\n" << pane.Dump();
      if (drawn.code == ' ') continue;
      EXPECT_EQ(ShownForeground(shown), drawn.attribute & 15) << "row " << row << " column " << column;
      EXPECT_EQ(shown.background, drawn.attribute >> 4 & 7) << "row " << row << " column " << column;
    }
  }
  EXPECT_EQ(cells[4][27].character, "\u2500");

  // A report of 81 columns carries the byte of "Q": it is no key.
  EXPECT_TRUE(call.SeeTheDoorRead([&] { pane.Resize(81, 25); }));
  EXPECT_TRUE(call.DoorRunning());
  pane.Resize(40, 12);
  ASSERT_TRUE(pane.WaitFor([](const auto& lines) { return ShowsNote(lines, 40, 12); })) << pane.Dump();
  EXPECT_TRUE(call.DoorRunning());
  pane.Resize(80, 25);
  ASSERT_TRUE(pane.WaitFor([](const auto& lines) { return ShowsQuitLine(lines) && !AnyLineHolds(lines, "80 x 25"); }))
      << pane.Dump();

  EXPECT_TRUE(call.SeeTheDoorRead([&] { pane.SendKeys("x"); }));
  EXPECT_TRUE(call.DoorRunning());
  EXPECT_TRUE(ShowsQuitLine(pane.CaptureText())) << pane.Dump();

  pane.SendKeys("q");
  EXPECT_EQ(call.host.WaitForExit(), 0);
  EXPECT_TRUE(pane.WaitFor([](const auto& lines) { return AnyLineHolds(lines, "Connection closed by foreign host."); }))
      << pane.Dump();
  // The end cleared the board away.
  EXPECT_FALSE(AnyLineHolds(pane.CaptureText(), "<Q>uit")) << pane.Dump();
}

TEST(DoorOverTelnet, ACallerWhoGoesAwayEndsTheDoorWithinASecond) {
  TelnetCall call;
  ASSERT_TRUE(call.started);
  ASSERT_TRUE(call.caller.pane().WaitFor(ShowsQuitLine)) << call.caller.pane().Dump();
  const int client = call.caller.ClientPid();
  ASSERT_GT(client, 0);
  kill(client, SIGKILL);
  EXPECT_EQ(call.host.WaitForExit(std::chrono::seconds(1)), 0);
}

// What `fd` gives until it ends or `done` holds, 10 s at most.
std::string ReadFrom(int fd, const std::function<bool(const std::string&)>& done) {
  std::string received;
  while (!done(received)) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 10'000) != 1) break;
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    received.append(buffer, static_cast<std::size_t>(got));
  }
  return received;
}

// The caller here is a plain socket, so that every byte the door sends is seen.
TEST(DoorOverTelnet, WithEmulation0TheCallerGetsExactlyTheBytesOfRedirectedOutput) {
  const std::string quit_line = std::string(38, ' ') + "<Q>uit\r\n";
  const std::string expected = testing_host::RunProgram("xq", kExamples).output;
  ASSERT_TRUE(expected.ends_with(quit_line + quit_line));

  DoorTestHost::Setup setup;
  setup.emulation = 0;
  setup.greet_in_telnet = false;
  DoorTestHost host(setup);
  const int caller = testing_host::ConnectToLoopback(host.port());
  ASSERT_GE(caller, 0);
  ASSERT_TRUE(host.AcceptAndStartDoor({QTBOARD_BINARY, "--door32", host.drop_file_path().string()}, kExamples));
  std::string received = ReadFrom(caller, [&](const std::string& so_far) { return so_far.ends_with(quit_line); });
  // Between the keys: a window-size report of 81 x 25 (81 is "Q") and a no-operation.
  const std::string keys = "x\xFF\xFA\x1F\x00\x51\x00\x19\xFF\xF0\xFF\xF1q"s;
  ASSERT_EQ(write(caller, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  // All the door sent is read before the host hangs up: a close with keys left
  // unread would reset the connection and lose it.
  ASSERT_TRUE(PollUntil([&] { return ProcessProbe::State(host.door_pid()) == 'Z'; }));
  received += ReadFrom(caller, [&](const std::string&) {
    pollfd ready{caller, POLLIN, 0};
    return poll(&ready, 1, 100) == 0;
  });
  EXPECT_EQ(host.WaitForExit(), 0);
  EXPECT_EQ(received, expected);
  close(caller);
}

}  // namespace
