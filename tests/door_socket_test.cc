// The door as a host runs it for a caller: standard input and output both the
// caller's connection, here one end of a socket pair.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>

namespace {

const std::string kQuitLine = std::string(38, ' ') + "<Q>uit\r\n";

// The door end of the connection is blocking or, as some hosts pass it, not.
class DoorOnSocket {
 public:
  explicit DoorOnSocket(bool non_blocking) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) throw std::runtime_error("socketpair failed");
    // O_NONBLOCK belongs to the open socket end and not to a descriptor, so the door gets it on
    // standard input and output alike through dup2. The caller's end stays blocking.
    if (non_blocking) fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(ends[1], STDIN_FILENO);
      dup2(ends[1], STDOUT_FILENO);
      // The door must not keep a copy of the caller's end: with one still open, the close in
      // HangUp would bring no end of file.
      close(ends[0]);
      close(ends[1]);
      // _exit leaves without flushing the stdio buffers or running the exit handlers that fork
      // copied from the test process. The codes 120 and 127 tell a failed chdir from a failed
      // exec.
      if (chdir(QTBOARD_SOURCE_DIR "/examples") != 0) _exit(120);
      execl(QTBOARD_BINARY, QTBOARD_BINARY, static_cast<char*>(nullptr));
      _exit(127);
    }
    // With its own copy closed, the test reads an end of stream once the door has gone.
    close(ends[1]);
    caller_ = ends[0];
  }
  ~DoorOnSocket() {
    if (caller_ >= 0) close(caller_);
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Reads until the transcript ends with `times` quit lines, or 10 s pass.
  bool ReadUntilQuitLines(int times) {
    // The transcript is kept between calls, so asking for two after one was seen waits for the
    // door to add one more quit line directly after the first, as it does for "x".
    std::string expected;
    for (int i = 0; i < times; ++i) expected += kQuitLine;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!transcript_.ends_with(expected)) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd ready{caller_, POLLIN, 0};
      if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
      char buffer[4096];
      const ssize_t got = read(caller_, buffer, sizeof buffer);
      if (got <= 0) return false;
      transcript_.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
  }
  void Send(const std::string& keys) const {
    // ASSERT needs a function that returns void and leaves Send alone; the test that called it
    // goes on.
    ASSERT_EQ(write(caller_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  void HangUp() {
    close(caller_);
    caller_ = -1;
  }
  // The exit code, or -1 when the door has not ended within 10 s.
  int WaitForExit() {
    // 1000 turns of 10 ms make up the 10 s.
    for (int i = 0; i < 1000; ++i) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        // The child is now reaped, and the flag keeps the destructor from signalling a process
        // number that may have been given to another process.
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      usleep(10000);
    }
    return -1;
  }
  bool Running() const { return waitpid(pid_, nullptr, WNOHANG) == 0; }
  const std::string& transcript() const { return transcript_; }

 private:
  pid_t pid_ = -1;
  int caller_ = -1;
  bool exited_ = false;
  std::string transcript_;
};

class DoorOverEitherSocket : public testing::TestWithParam<bool> {};

TEST_P(DoorOverEitherSocket, TheBoardReachesTheCallerBeforeTheDoorWaitsForAKey) {
  DoorOnSocket door(GetParam());
  ASSERT_TRUE(door.ReadUntilQuitLines(1)) << testing::PrintToString(door.transcript());
  EXPECT_TRUE(door.transcript().starts_with("\r\n\r\n\r\n                           Vantrel Quote DOOR Ver. 2.2\r\n"));
  EXPECT_TRUE(door.Running());
  door.Send("x");
  ASSERT_TRUE(door.ReadUntilQuitLines(2)) << testing::PrintToString(door.transcript());
  EXPECT_TRUE(door.Running());
  door.Send("q");
  EXPECT_EQ(door.WaitForExit(), 0);
}

TEST_P(DoorOverEitherSocket, ACallerWhoHangsUpEndsTheDoor) {
  DoorOnSocket door(GetParam());
  ASSERT_TRUE(door.ReadUntilQuitLines(1));
  EXPECT_TRUE(door.Running());
  door.HangUp();
  EXPECT_EQ(door.WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Socket, DoorOverEitherSocket, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& param) {
                           return param.param ? std::string("NonBlocking") : std::string("Blocking");
                         });

}  // namespace
