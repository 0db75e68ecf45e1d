// The caller's terminal object and the keyboard over it, on pipes: what its
// wait hands back, and what it leaves of the signals' dispositions.
#include "host/posix_terminal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <string>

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

}  // namespace
