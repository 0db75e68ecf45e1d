#include "host/posix_terminal_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <thread>

namespace {

// A non-blocking pipe that fills up at once: the writer waits for room, loses
// nothing and leaves the pipe as it found it.
TEST(WriteAll, WaitsWhileANonBlockingHandleIsFullAndLosesNothing) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  fcntl(ends[1], F_SETPIPE_SZ, 4096);
  fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
  std::string sent;
  for (int i = 0; sent.size() < 256 * 1024; ++i) sent += std::to_string(i) + ",";

  std::string received;
  std::thread reader([&] {
    char buffer[512];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) received.append(buffer, got);
  });
  host::WriteAll(ends[1], sent);
  EXPECT_NE(fcntl(ends[1], F_GETFL) & O_NONBLOCK, 0);
  close(ends[1]);
  reader.join();
  close(ends[0]);
  EXPECT_EQ(received.size(), sent.size());
  EXPECT_TRUE(received == sent);
}

}  // namespace

namespace {

// A blocking pipe that nobody reads, 4 KiB of room.
struct UnreadPipe {
  UnreadPipe() {
    if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
    fcntl(ends[1], F_SETPIPE_SZ, 4096);
  }
  ~UnreadPipe() {
    close(ends[0]);
    close(ends[1]);
  }
  std::size_t Held() const {
    int held = 0;
    ioctl(ends[0], FIONREAD, &held);
    return static_cast<std::size_t>(held);
  }
  int ends[2];
};

TEST(WriteWithin, WritesWhatTheDescriptorTakesAndLeavesItBlockingAsFound) {
  UnreadPipe pipe;
  const std::string bytes(10000, 'x');
  const std::size_t left = host::WriteWithin(pipe.ends[1], bytes.data(), bytes.size(), 20);
  EXPECT_EQ(pipe.Held(), 4096u);
  EXPECT_EQ(left, bytes.size() - 4096);
  EXPECT_EQ(fcntl(pipe.ends[1], F_GETFL) & O_NONBLOCK, 0);
  EXPECT_EQ(host::WriteWithin(pipe.ends[1], "y", 1, 0), 1u);
}

// At the end nobody is waited for long: once the patience is spent, writes
// give up at once on what the pipe does not take, and still send what it does.
TEST(PosixTerminalOutput, OnTheWayOutWritesGiveUpOnACallerWhoReadsNothing) {
  UnreadPipe pipe;
  host::PosixTerminalOutput output(pipe.ends[1]);
  output.Write(std::string(4096, 'a'));
  output.HurryUp();
  output.Write("lost");
  EXPECT_EQ(pipe.Held(), 4096u);
  char drained[4096];
  ASSERT_EQ(read(pipe.ends[0], drained, sizeof drained), 4096);
  output.Write("sent");
  ASSERT_EQ(pipe.Held(), 4u);
  ASSERT_EQ(read(pipe.ends[0], drained, sizeof drained), 4);
  EXPECT_EQ(std::string(drained, 4), "sent");
}

}  // namespace
