// The caller's terminal object and the keyboard over it, on pipes: what its
// wait hands back, and what it leaves of the signals' dispositions.
#include "host/posix_terminal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "host/posix_keyboard.h"

namespace {

using host::KeyEvent;
using host::TerminalEvent;
using Kind = TerminalEvent::Kind;
using std::chrono::steady_clock;

struct Pipe {
  Pipe() {
    if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
  }
  ~Pipe() {
    for (const int fd : ends) {
      if (fd >= 0) close(fd);
    }
  }
  void Send(const std::string& bytes) const {
    if (write(ends[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      throw std::runtime_error("write failed");
    }
  }
  void CloseWriter() {
    close(ends[1]);
    ends[1] = -1;
  }
  int ends[2];
};

// The terminal's input a pipe, its output another.
struct TerminalOnPipes {
  Pipe input;
  Pipe output;
  host::PosixTerminal terminal{input.ends[0], output.ends[1]};

  TerminalEvent WaitAtMost(std::chrono::milliseconds limit) {
    host::TerminalWait wait;
    wait.deadline = steady_clock::now() + limit;
    return terminal.Wait(wait);
  }
};

TEST(PosixTerminal, TheWaitTellsWhatEndedIt) {
  TerminalOnPipes on;
  const auto deadline = steady_clock::now() + std::chrono::milliseconds(30);
  EXPECT_EQ(on.terminal.Wait({deadline, {}}).kind, Kind::kTimedOut);
  EXPECT_GE(steady_clock::now(), deadline);

  on.input.Send("ab");
  EXPECT_TRUE(on.terminal.InputWaiting());
  EXPECT_EQ(on.WaitAtMost(std::chrono::seconds(10)).kind, Kind::kInputReady);
  std::uint8_t bytes[8];
  const host::PosixTerminal::ReadResult read = on.terminal.Read(bytes);
  EXPECT_EQ(std::string(bytes, bytes + read.count), "ab");
  EXPECT_FALSE(read.ended);
  EXPECT_FALSE(on.terminal.InputWaiting());

  Pipe watched;
  watched.Send("w");
  const int watched_fds[] = {watched.ends[0]};
  const TerminalEvent event = on.terminal.Wait({steady_clock::now() + std::chrono::seconds(10), watched_fds});
  EXPECT_EQ(event.kind, Kind::kWatchedReady);
  EXPECT_EQ(event.watched_fd, watched.ends[0]);

  on.input.CloseWriter();
  EXPECT_EQ(on.WaitAtMost(std::chrono::seconds(10)).kind, Kind::kHungUp);
  EXPECT_TRUE(on.terminal.Read(bytes).ended);
}

// A continue paints all again, so a resize told with it is not told twice.
TEST(PosixTerminal, SignalsThatConcernTheScreenAreToldOnceEach) {
  TerminalOnPipes on;
  raise(SIGWINCH);
  EXPECT_EQ(on.WaitAtMost(std::chrono::seconds(10)).kind, Kind::kResized);
  EXPECT_EQ(on.WaitAtMost(std::chrono::milliseconds(0)).kind, Kind::kTimedOut);
  raise(SIGWINCH);
  raise(SIGCONT);
  EXPECT_EQ(on.WaitAtMost(std::chrono::seconds(10)).kind, Kind::kContinued);
  EXPECT_EQ(on.WaitAtMost(std::chrono::milliseconds(0)).kind, Kind::kTimedOut);
}

struct sigaction DispositionOf(int number) {
  struct sigaction found {};
  sigaction(number, nullptr, &found);
  return found;
}

TEST(PosixTerminal, PutsEveryDispositionBackAndLeavesAnIgnoredSignalIgnored) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGUSR1, &ignore, &before), 0);
  const auto term_before = DispositionOf(SIGTERM).sa_handler;
  const auto pipe_before = DispositionOf(SIGPIPE).sa_handler;
  {
    TerminalOnPipes on;
    EXPECT_EQ(DispositionOf(SIGUSR1).sa_handler, SIG_IGN);
    EXPECT_NE(DispositionOf(SIGTERM).sa_handler, term_before);
    EXPECT_EQ(DispositionOf(SIGPIPE).sa_handler, SIG_IGN);
    EXPECT_EQ(DispositionOf(SIGXFSZ).sa_handler, SIG_IGN);
  }
  EXPECT_EQ(DispositionOf(SIGTERM).sa_handler, term_before);
  EXPECT_EQ(DispositionOf(SIGPIPE).sa_handler, pipe_before);
  sigaction(SIGUSR1, &before, nullptr);
}

// A key is waiting only when it is whole: the rest of an escape sequence may
// still be on its way, and a lone ESC is Esc only after a while.
TEST(PosixKeyboard, AKeyIsWaitingOnlyWhenItIsWhole) {
  TerminalOnPipes on;
  host::PosixKeyboard keyboard(on.terminal);
  const auto key = [&] {
    const KeyEvent event = keyboard.ReadKey();
    return event.kind == KeyEvent::Kind::kKey ? event.code : -1;
  };
  EXPECT_FALSE(keyboard.KeyWaiting());
  on.input.Send("a\033[Ab\033");
  EXPECT_TRUE(keyboard.KeyWaiting());
  EXPECT_EQ(key(), 'a');
  EXPECT_TRUE(keyboard.KeyWaiting());
  EXPECT_EQ(key(), 0);  // Up
  EXPECT_EQ(key(), 'b');
  EXPECT_FALSE(keyboard.KeyWaiting());
  EXPECT_EQ(key(), 27);

  on.input.Send("x");
  raise(SIGWINCH);
  EXPECT_TRUE(keyboard.KeyWaiting());
  EXPECT_EQ(key(), 'x');
  EXPECT_EQ(keyboard.ReadKey().kind, KeyEvent::Kind::kScreenLost);
  on.input.Send("yz");
  EXPECT_EQ(key(), 'y');
  keyboard.DiscardTypeAhead();
  EXPECT_FALSE(keyboard.KeyWaiting());
  on.input.CloseWriter();
  EXPECT_EQ(keyboard.ReadKey().kind, KeyEvent::Kind::kGone);
}

// The caller's deadline and watched descriptors end the key wait too, but the
// rest of an escape sequence is still waited for before a lone ESC is Esc.
TEST(PosixKeyboard, TheKeyWaitEndsAtTheDeadlineOrAWatchedDescriptor) {
  TerminalOnPipes on;
  host::PosixKeyboard keyboard(on.terminal);
  Pipe feed;
  const int watched[] = {feed.ends[0]};
  host::TerminalWait wait;
  wait.watched = watched;
  wait.deadline = steady_clock::now() + std::chrono::milliseconds(20);
  EXPECT_EQ(keyboard.WaitForKey(wait).kind, KeyEvent::Kind::kTimedOut);

  feed.Send("!");
  wait.deadline = steady_clock::now() + std::chrono::seconds(5);
  const KeyEvent ready = keyboard.WaitForKey(wait);
  EXPECT_EQ(ready.kind, KeyEvent::Kind::kWatchedReady);
  EXPECT_EQ(ready.watched_fd, feed.ends[0]);

  on.input.Send("\033");
  host::TerminalWait long_wait;
  long_wait.deadline = steady_clock::now() + std::chrono::seconds(5);
  const KeyEvent escape = keyboard.WaitForKey(long_wait);
  EXPECT_EQ(escape.kind, KeyEvent::Kind::kKey);
  EXPECT_EQ(escape.code, 27);
}

// A deadline further off than poll can wait for in one go is still a deadline
// to wait for, not a short timeout after the milliseconds wrapped.
TEST(PosixTerminal, ADeadlineBeyondWhatPollTakesIsWaitedForInTurns) {
  TerminalOnPipes on;
  Pipe feed;
  const int watched[] = {feed.ends[0]};
  host::TerminalWait wait;
  wait.watched = watched;
  // 2^32 ms and 5 ms: as a 32-bit count of milliseconds, 5 ms.
  wait.deadline = steady_clock::now() + std::chrono::milliseconds((1LL << 32) + 5);
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    feed.Send("!");
  });
  const TerminalEvent event = on.terminal.Wait(wait);
  writer.join();
  EXPECT_EQ(event.kind, Kind::kWatchedReady);
}

}  // namespace

// The terminal on one end of a socket pair, as a host hands a door the
// caller's connection; the test is the caller on the other end.
struct TerminalOnSocket {
  explicit TerminalOnSocket(const host::CallerConnection& asked) : connection(asked) {
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) throw std::runtime_error("socketpair failed");
    connection.descriptor = ends[0];
    terminal.emplace(ends[0], ends[0], connection);
  }
  ~TerminalOnSocket() {
    terminal.reset();
    close(ends[0]);
    close(ends[1]);
  }
  void Send(const std::string& bytes) const {
    if (write(ends[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      throw std::runtime_error("write failed");
    }
  }
  // What the caller has been sent so far.
  std::string Received() const {
    std::string received;
    char buffer[4096];
    for (ssize_t got; (got = recv(ends[1], buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
      received.append(buffer, static_cast<std::size_t>(got));
    return received;
  }
  TerminalEvent WaitAtMost(std::chrono::milliseconds limit) {
    return terminal->Wait({steady_clock::now() + limit, {}});
  }
  // The keys the terminal gives, read one byte at a time as the plain route reads them.
  std::string KeysOneByOne() {
    std::string keys;
    while (WaitAtMost(std::chrono::milliseconds(0)).kind == Kind::kInputReady) {
      std::uint8_t key = 0;
      const host::PosixTerminal::ReadResult read = terminal->Read(std::span(&key, 1));
      if (read.count == 1) keys.push_back(static_cast<char>(key));
    }
    return keys;
  }

  int ends[2];
  host::CallerConnection connection;
  std::optional<host::PosixTerminal> terminal;
};

host::CallerConnection SocketInTelnet(host::Emulation emulation) {
  host::CallerConnection connection;
  connection.kind = host::CallerConnection::Kind::kSocket;
  connection.telnet = true;
  connection.emulation = emulation;
  return connection;
}

using namespace std::string_literals;

TEST(PosixTerminalInTelnet, KeysComeOutOfTelnetOneByOneAndAnswersGoOutAtOnce) {
  TerminalOnSocket on(SocketInTelnet(host::Emulation::kAscii));
  EXPECT_FALSE(on.terminal->OutputShowsScreen());
  EXPECT_FALSE(on.terminal->InputIsTerminal());
  // Plain text has no use for the window size: the door asks nothing.
  EXPECT_EQ(on.Received(), "");
  on.Send("a\r\0b\xFF\xF1\xFF\xFD\x01\r\nc\xFF\xFF"s);  // ... IAC NOP, IAC DO ECHO ...
  EXPECT_EQ(on.KeysOneByOne(), "a\rb\rc\xFF");
  EXPECT_EQ(on.Received(), "\xFF\xFB\x01");  // IAC WILL ECHO, before the door writes anything
  on.terminal->output().Write("\xFF\r\n");
  EXPECT_EQ(on.Received(), "\xFF\xFF\r\n");
}

TEST(PosixTerminalInTelnet, OnAnAnsiScreenAWindowSizeReportIsAResizeWhenTheSizeChanges) {
  TerminalOnSocket on(SocketInTelnet(host::Emulation::kAnsi));
  EXPECT_TRUE(on.terminal->OutputShowsScreen());
  EXPECT_TRUE(on.terminal->InputIsTerminal());
  EXPECT_EQ(on.Received(), "\xFF\xFD\x1F");  // IAC DO NAWS, at once
  const auto report = [](int columns, int rows) {
    return "\xFF\xFA\x1F"s + static_cast<char>(columns >> 8) + static_cast<char>(columns & 255) +
           static_cast<char>(rows >> 8) + static_cast<char>(rows & 255) + "\xFF\xF0";
  };
  const auto geometry = [&] {
    const host::TerminalGeometry measured = on.terminal->output().Measure();
    return std::to_string(measured.columns) + " x " + std::to_string(measured.rows);
  };
  EXPECT_EQ(geometry(), "80 x 25");
  const struct {
    int columns, rows;
    bool resized;
    const char* measured;
  } reports[] = {
      {80, 25, false, "80 x 25"},  // the size assumed until the caller said
      {81, 25, true, "81 x 25"},  {40, 12, true, "40 x 12"},
      {40, 12, false, "40 x 12"}, {0, 0, true, "80 x 25"},  // a size the caller does not know
  };
  for (const auto& r : reports) {
    on.Send(report(r.columns, r.rows));
    ASSERT_EQ(on.WaitAtMost(std::chrono::seconds(10)).kind, Kind::kInputReady);
    std::uint8_t keys[8];
    EXPECT_EQ(on.terminal->Read(keys).count, 0u);  // no key in it
    const Kind next = on.WaitAtMost(std::chrono::milliseconds(0)).kind;
    EXPECT_EQ(next, r.resized ? Kind::kResized : Kind::kTimedOut) << r.columns << " x " << r.rows;
    EXPECT_EQ(geometry(), r.measured);
  }
}

// A caller who no longer takes what the door sends is gone, on a line of its
// own; on the standard handles a failed write is no failure, as before.
TEST(PosixTerminalOnALine, AFailedWriteIsAHangUpOnlyOnALineOfItsOwn) {
  host::CallerConnection socket;
  socket.kind = host::CallerConnection::Kind::kSocket;
  socket.emulation = host::Emulation::kAscii;
  host::CallerConnection standard_handles;
  for (const auto& [connection, hung_up] : {std::pair{socket, true}, std::pair{standard_handles, false}}) {
    TerminalOnSocket on(connection);
    shutdown(on.ends[1], SHUT_RD);  // the caller reads no more, and is still there to write
    on.terminal->output().Write("board");
    EXPECT_EQ(on.WaitAtMost(std::chrono::milliseconds(20)).kind, hung_up ? Kind::kHungUp : Kind::kTimedOut);
  }
}
