#include "host/posix_standard_handles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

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
