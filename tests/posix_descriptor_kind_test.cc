/*
 * Opens descriptors of several sorts, asks for the kind of each while they are open, then closes
 * them all and asks again about a number no longer in use.
 */
#include "host/posix_descriptor_kind.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using host::DescriptorKind;
using host::KindOfDescriptor;

TEST(KindOfDescriptor, TellsSocketsTerminalsFilesAndTheRest) {
  int sockets[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
  // The other end can be opened only after grantpt and unlockpt.
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(grantpt(terminal), 0);
  ASSERT_EQ(unlockpt(terminal), 0);
  const int line = open(ptsname(terminal), O_RDWR | O_NOCTTY);
  ASSERT_GE(line, 0);
  char name[] = "/tmp/qtboard-kind-XXXXXX";
  const int file = mkstemp(name);
  ASSERT_GE(file, 0);
  // The name goes at once but the file lives as long as its descriptor, so nothing is left behind.
  unlink(name);
  const int null_device = open("/dev/null", O_RDWR);
  const int directory = open("/", O_RDONLY | O_DIRECTORY);

  EXPECT_EQ(KindOfDescriptor(sockets[1]), DescriptorKind::kSocket);
  EXPECT_EQ(KindOfDescriptor(line), DescriptorKind::kTerminal);
  EXPECT_EQ(KindOfDescriptor(terminal), DescriptorKind::kTerminal);
  EXPECT_EQ(KindOfDescriptor(file), DescriptorKind::kFile);
  EXPECT_EQ(KindOfDescriptor(pipe_ends[0]), DescriptorKind::kOther);
  EXPECT_EQ(KindOfDescriptor(null_device), DescriptorKind::kOther);
  EXPECT_EQ(KindOfDescriptor(directory), DescriptorKind::kOther);
  EXPECT_EQ(KindOfDescriptor(-1), DescriptorKind::kClosed);

  const int closed = sockets[0];
  for (const int descriptor :
       {sockets[0], sockets[1], pipe_ends[0], pipe_ends[1], terminal, line, file, null_device, directory}) {
    close(descriptor);
  }
  // Must follow the closing directly: an open in between could be given the same number again.
  EXPECT_EQ(KindOfDescriptor(closed), DescriptorKind::kClosed);
}

}  // namespace
