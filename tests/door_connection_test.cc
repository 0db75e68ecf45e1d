// The door on a line of the caller's own, as a host hands it over: the drop
// files and options that start it or are refused, and a serial line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/process_probe.h"
#include "support/socket_pair_connection.h"
#include "support/temp_directory.h"
#include "support/terminal_emulator.h"
#include "testing/series_files.h"

namespace {

using std::chrono::steady_clock;
using testing_host::BackgroundProgram;
using testing_host::TempDirectory;

const char* const kExamples = QTBOARD_SOURCE_DIR "/examples";
const std::string kTitle = "Vantrel Quote DOOR Ver. 2.2";
// In code page 437 the byte C4 is a horizontal line, so this is a rule as wide as the 27-character
// title. Sent as UTF-8, each stroke would be three other bytes and the search for this string
// would fail.
const std::string kRule = std::string(27, '\xC4');
const std::string kAskForWindowSize = "\xFF\xFD\x1F";  // IAC DO NAWS

// Replaces every occurrence. The search starts from the front again after each replacement, so
// `value` must not contain `name`, or the loop would not end.
std::string Replaced(std::string text, const std::string& name, const std::string& value) {
  for (std::size_t at; (at = text.find(name)) != std::string::npos;) text.replace(at, name.size(), value);
  return text;
}

// Everything `fd` has to give until it ends, or `done` holds, or 10 s pass.
std::string ReadFrom(int fd, const std::function<bool(const std::string&)>& done) {
  std::string received;
  // One deadline covers the whole read: each turn polls just for the time left, so a door that
  // trickles out bytes cannot stretch the wait past 10 s. `done` is asked before each poll, and
  // since a read takes whatever is there, the result may run on past the text that satisfied it.
  const auto deadline = steady_clock::now() + std::chrono::seconds(10);
  while (!done(received)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady_clock::now());
    pollfd ready{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) != 1) break;
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    received.append(buffer, static_cast<std::size_t>(got));
  }
  return received;
}

using Connection = test_support::SocketPairConnection;

// A descriptor number that nothing holds, here or in a door started from here.
int ClosedDescriptor() {
  // The system hands out the lowest free number, so pipes or files opened after this call could
  // soon take one just above those in use. Starting at 50 leaves a gap for them. F_GETFD fails on
  // a number that is not open.
  for (int fd = 50;; ++fd) {
    if (fcntl(fd, F_GETFD) < 0) return fd;
  }
}

std::string DropFile(const std::string& comm_type, const std::string& emulation, const std::string& line_end = "\r\n") {
  const std::string lines[] = {comm_type, "{fd}", "38400", "Vantrel BBS", "1", "Ann Smith",
                               "annie",   "100",  "60",    emulation,     "1"};
  std::string text;
  for (const std::string& line : lines) text += line + line_end;
  return text;
}

// What a host may write and pass; {path} is the drop file's, {fd} the
// connection's descriptor, {closed} one that is not open and {file} a file's.
struct Start {
  std::string name;
  std::string drop_file_name;  // empty: no --door32
  // The text "{missing}" is a mark and not contents: Door then passes the path but writes no file
  // there. An empty string is written as an empty file.
  std::string drop_file;
  std::vector<std::string> options;
};

// Sets up one start and runs it. The member order matters: `path` and `file` need `directory`,
// Filled needs the connection and both descriptor numbers, and `program` comes last so that it is
// destroyed before the connection and directory it works on.
struct Door {
  // `file` is opened without O_CLOEXEC, so the door inherits it under the same number and can tell
  // that it is a regular file. The program starts in the body, since its arguments need numbers
  // that exist only after the initialisers have run.
  explicit Door(const Start& start)
      : path((directory.path() / start.drop_file_name).string()),
        file(open((directory.path() / "notes.txt").c_str(), O_RDWR | O_CREAT, 0600)),
        closed(ClosedDescriptor()) {
    std::vector<std::string> arguments = {"7"};  // a node number, which changes nothing
    if (!start.drop_file_name.empty()) {
      arguments.push_back("--door32");
      arguments.push_back(path);
      if (start.drop_file != "{missing}") directory.Write(start.drop_file_name, Filled(start.drop_file));
    }
    for (const std::string& option : start.options) arguments.push_back(Filled(option));
    program.emplace(arguments, kExamples);
  }
  ~Door() { close(file); }

  // Serves the drop file, the arguments and the expected messages alike, so that they agree on
  // numbers that can differ from run to run. With the connection's door end at 12, "--socket={fd}"
  // becomes "--socket=12".
  std::string Filled(std::string text) const {
    text = Replaced(text, "{path}", path);
    text = Replaced(text, "{fd}", std::to_string(connection.door));
    text = Replaced(text, "{closed}", std::to_string(closed));
    return Replaced(text, "{file}", std::to_string(file));
  }

  TempDirectory directory;
  Connection connection;
  std::string path;
  int file;
  int closed;
  std::optional<BackgroundProgram> program;
};

TEST(DoorConnection, TheFormsHostsWriteAreTakenAndTheBoardGoesToTheConnectionOnly) {
  const std::string plain = testing_host::RunProgram("q", kExamples).output;
  ASSERT_NE(plain.find("<Q>uit"), std::string::npos);
  enum class Expect { kAnsiInTelnet, kAnsi, kPlain };
  const struct {
    Start start;
    Expect expect;
  } cases[] = {
      {{"CR LF lines", "DOOR32.SYS", DropFile("2", "1"), {}}, Expect::kAnsiInTelnet},
      {{"LF lines, ASCII", "DOOR32.SYS", DropFile("2", "0", "\n"), {}}, Expect::kPlain},
      {{"trailing spaces", "DOOR32.SYS", DropFile("2  ", "1 ", " \r\n"), {}}, Expect::kAnsiInTelnet},
      {{"lower-case name, Max Graphics", "door32.sys", DropFile("2", "4"), {}}, Expect::kAnsiInTelnet},
      {{"an option over line 10", "DOOR32.SYS", DropFile("2", "1"), {"--emulation", "ascii"}}, Expect::kPlain},
      {{"no drop file, telnet", "", "", {"--socket", "{fd}", "--telnet", "--emulation", "ansi"}},
       Expect::kAnsiInTelnet},
      {{"no drop file, raw ANSI", "", "", {"--socket={fd}", "--emulation=ansi"}}, Expect::kAnsi},
      {{"no drop file, plain", "", "", {"--socket", "{fd}"}}, Expect::kPlain},
  };
  for (const auto& t : cases) {
    Door door(t.start);
    // The key only once the board is there: keys typed ahead would spare the
    // door its painting.
    std::string received = ReadFrom(
        door.connection.caller, [](const std::string& so_far) { return so_far.find("<Q>uit") != std::string::npos; });
    ASSERT_EQ(write(door.connection.caller, "q", 1), 1);
    EXPECT_EQ(door.program->WaitForExit(), 0) << t.start.name;
    EXPECT_EQ(door.program->ErrorOutput(), "") << t.start.name;
    // ReadFrom may stop right after "<Q>uit", before that line's own CR LF, so what the door sent
    // later has to be added before the comparison with `plain`.
    received += door.connection.Received();
    switch (t.expect) {
      case Expect::kPlain:
        EXPECT_EQ(received, plain) << t.start.name;
        break;
      case Expect::kAnsiInTelnet:
      case Expect::kAnsi:
        // Code page 437 on the wire, and nothing of telnet but the door's one question.
        EXPECT_NE(received.find(kTitle), std::string::npos) << t.start.name;
        EXPECT_NE(received.find(kRule), std::string::npos) << t.start.name;
        EXPECT_NE(received.find("<Q>uit"), std::string::npos) << t.start.name;
        EXPECT_NE(received.find('\033'), std::string::npos) << t.start.name;
        EXPECT_EQ(received.starts_with(kAskForWindowSize), t.expect == Expect::kAnsiInTelnet) << t.start.name;
        // In telnet FF starts a command. The question FF FD 1F sits at offset 0, so the search
        // starts at 1 there and at 0 on a raw connection; any FF it finds would be a further
        // command or an escaped byte.
        EXPECT_EQ(received.find('\xFF', t.expect == Expect::kAnsiInTelnet ? 1 : 0), std::string::npos) << t.start.name;
        break;
    }
  }
}

TEST(DoorConnection, AFaultyStartIsOneLineOnStandardErrorExit2AndNothingOnTheConnection) {
  const std::string in_file = "qtboard: '{path}' ";
  const Start cases[] = {
      {"missing", "DOOR32.SYS", "{missing}", {}},
      {"empty", "DOOR32.SYS", "", {}},
      {"short", "DOOR32.SYS", "2\r\n{fd}\r\n", {}},
      {"letters in a number", "DOOR32.SYS", Replaced(DropFile("2", "1"), "\r\n60\r\n", "\r\nabc\r\n"), {}},
      {"a handle that is closed", "DOOR32.SYS", Replaced(DropFile("2", "1"), "{fd}", "{closed}"), {}},
      {"a file where a socket is asked", "DOOR32.SYS", Replaced(DropFile("2", "1"), "{fd}", "{file}"), {}},
      {"a socket where a serial line is asked", "DOOR32.SYS", DropFile("1", "1"), {}},
      {"comm type 7", "DOOR32.SYS", DropFile("7", "1"), {}},
      {"emulation -1", "DOOR32.SYS", DropFile("2", "-1"), {}},
      {"an unknown option", "DOOR32.SYS", DropFile("2", "1"), {"--bogus"}},
      {"--socket naming a file", "", "", {"--socket", "{file}"}},
  };
  // Entry i is the whole of standard error for case i, less the final line feed. A new case needs
  // its message at the same position: the static_assert catches a missing entry but not a swapped
  // one.
  const std::string messages[] = {
      "qtboard: '{path}': no such file",
      "qtboard: '{path}': the file is empty",
      in_file + "line 3 (baud rate): missing: the file ends after line 2 of 11",
      in_file + "line 9 (time left): 'abc' is not a number of minutes",
      in_file + "line 2 (comm or socket handle): descriptor {closed} is not open",
      in_file + "line 2 (comm or socket handle): descriptor {file} is a regular file, not a socket",
      in_file + "line 2 (comm or socket handle): descriptor {fd} is a socket, not a serial line (a terminal)",
      in_file + "line 1 (comm type): '7' is not a comm type: 0 (local), 1 (serial) or 2 (telnet)",
      in_file + "line 10 (emulation): '-1' is not an emulation: 0 (ASCII) or 1 and above (ANSI)",
      "qtboard: unknown option '--bogus'; see 'qtboard --help'",
      "qtboard: option '--socket': descriptor {file} is a regular file, not a socket",
  };
  static_assert(std::size(cases) == std::size(messages));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    Door door(cases[i]);
    EXPECT_EQ(door.program->WaitForExit(), 2) << cases[i].name;
    EXPECT_EQ(door.program->ErrorOutput(), door.Filled(messages[i]) + "\n") << cases[i].name;
    EXPECT_EQ(door.connection.Received(), "") << cases[i].name;
  }
}

std::string RowOf(const testing_host::TerminalEmulator& screen, int row) {
  std::string text;
  for (int column = 1; column <= 80; ++column) text += screen.At(row, column).character;
  // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty.
  // ASCII text that ends in column 31 has its last character at index 30 and keeps 31 characters.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(DoorConnection, OverAnsiAFailureShowsItsReportAndKeyPromptAsOnATerminal) {
  TempDirectory directory;
  // Every series file but the first, SP.ASC.
  for (const std::string_view name : std::span(testing_host::kSeriesFileNames).subspan(1)) {
    std::filesystem::copy_file(std::filesystem::path(kExamples) / name, directory.path() / name);
  }
  Connection connection;
  BackgroundProgram door({"--socket", std::to_string(connection.door), "--emulation", "ansi"}, directory.path());
  const std::string received = ReadFrom(connection.caller, [](const std::string& so_far) {
    return so_far.find("Hit any key to return to system") != std::string::npos;
  });
  testing_host::TerminalEmulator screen(80, 25, /*background_erases=*/true);
  screen.Feed(received);
  EXPECT_TRUE(RowOf(screen, 13).starts_with("File not found in module QTBOARD  at address ")) << RowOf(screen, 13);
  EXPECT_EQ(RowOf(screen, 14), "");
  EXPECT_EQ(RowOf(screen, 15), "Hit any key to return to system");
  // Keys typed during the pause before the wait are dropped: send one until it counts.
  EXPECT_TRUE(testing_host::PollUntil([&] {
    return write(connection.caller, "x", 1) == 1 && door.WaitForExit(std::chrono::milliseconds(200)).has_value();
  }));
  // PollUntil has already seen the exit, so this second call must report the same exit code again
  // instead of waiting for a child that is gone.
  EXPECT_EQ(door.WaitForExit(), 0);
}

// A pseudo-terminal pair stands in for the serial line: the door holds the
// terminal side, the test is the modem on the other.
struct SerialLine {
  SerialLine() {
    // O_CLOEXEC keeps the modem side out of the door. A copy inherited there would hold the pair
    // open, and the close in HangUp would not drop the carrier. O_NOCTTY keeps the pair from
    // becoming the test's controlling terminal.
    modem = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (modem < 0 || grantpt(modem) != 0 || unlockpt(modem) != 0) throw std::runtime_error("no pseudo-terminal");
    // The terminal side can be opened only after grantpt and unlockpt. It has no O_CLOEXEC because
    // the door must inherit it, and `found` records the settings before the door can change them.
    line = open(ptsname(modem), O_RDWR | O_NOCTTY);
    if (line < 0 || tcgetattr(line, &found) != 0) throw std::runtime_error("cannot open the terminal side");
  }
  ~SerialLine() {
    close(line);
    if (modem >= 0) close(modem);
  }
  // Settings belong to the terminal and not to a descriptor, so this sees the changes the door
  // makes through its own copy of `line`.
  termios Settings() const {
    termios now{};
    tcgetattr(line, &now);
    return now;
  }
  void HangUp() {
    close(modem);
    modem = -1;
  }
  int modem;
  int line;
  termios found{};
};

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

BackgroundProgram StartOnSerialLine(const TempDirectory& directory, const SerialLine& serial, int emulation) {
  const std::string path = (directory.path() / "DOOR32.SYS").string();
  directory.Write("DOOR32.SYS",
                  Replaced(DropFile("1", std::to_string(emulation)), "{fd}", std::to_string(serial.line)));
  return BackgroundProgram({"--door32", path}, kExamples);
}

TEST(DoorConnection, OnASerialLineTheBoardGoesOutRawAndTheLineIsPutBackAfterQ) {
  const std::string plain = testing_host::RunProgram("q", kExamples).output;
  for (const int emulation : {0, 1}) {
    TempDirectory directory;
    SerialLine serial;
    BackgroundProgram door = StartOnSerialLine(directory, serial, emulation);
    // A plain board is whole once its quit line has ended.
    const std::string board = ReadFrom(serial.modem, [emulation](const std::string& received) {
      // The plain board is compared in full below, so the read must include the last CR LF. With
      // ANSI, finding the text is enough, as escape sequences may follow it.
      return emulation == 0 ? received.ends_with("<Q>uit\r\n") : received.find("<Q>uit") != std::string::npos;
    });
    ASSERT_NE(board.find(kTitle), std::string::npos) << emulation << testing::PrintToString(board);
    EXPECT_EQ(board.find('\033') != std::string::npos, emulation == 1) << emulation;
    // Keys one at a time without echo, and no CR added before a line feed.
    const termios during = serial.Settings();
    EXPECT_EQ(during.c_lflag & (ICANON | ECHO | ISIG), 0u) << emulation;
    EXPECT_EQ(during.c_oflag & OPOST, 0u) << emulation;

    ASSERT_EQ(write(serial.modem, "q", 1), 1);
    EXPECT_EQ(door.WaitForExit(), 0) << emulation;
    EXPECT_TRUE(SameSettings(serial.Settings(), serial.found)) << emulation;
    // On a plain line the caller got exactly what redirected output gets.
    if (emulation == 0) {
      // With OPOST and ONLCR on, each \r\n would arrive at the modem as \r\r\n, so equality here
      // also shows that the bytes went out unprocessed.
      EXPECT_EQ(board, plain);
    }
  }
}

TEST(DoorConnection, ALossOfCarrierEndsTheDoorWithinASecond) {
  TempDirectory directory;
  SerialLine serial;
  BackgroundProgram door = StartOnSerialLine(directory, serial, 1);
  ReadFrom(serial.modem, [](const std::string& received) { return received.find("<Q>uit") != std::string::npos; });
  // A wait of zero just asks whether the door has ended. It must still be running here, or the
  // exit below could not be put down to the hang-up.
  ASSERT_FALSE(door.WaitForExit(std::chrono::milliseconds(0)));
  serial.HangUp();
  EXPECT_EQ(door.WaitForExit(std::chrono::seconds(1)), 0);
}

}  // namespace
