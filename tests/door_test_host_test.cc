// The test host and the telnet caller themselves, with a door that is a shell
// script: the connection is handed over as a BBS hands it.
#include "support/door_test_host.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "support/process_probe.h"

namespace {

using testing_host::DoorTestHost;
using testing_host::TelnetCaller;

// Everything until the other end closes, 10 s at most.
std::string ReadToEnd(int descriptor) {
  std::string received;
  for (;;) {
    pollfd ready{descriptor, POLLIN, 0};
    if (poll(&ready, 1, 10'000) != 1) return received + "[no end within 10 s]";
    char buffer[4096];
    const ssize_t got = read(descriptor, buffer, sizeof buffer);
    if (got <= 0) return received;
    received.append(buffer, static_cast<std::size_t>(got));
  }
}

TEST(DoorTestHost, HandsTheDoorTheSocketItNamesInTheDropFile) {
  DoorTestHost::Setup setup;
  setup.emulation = 0;
  setup.greet_in_telnet = false;
  setup.time_left = std::chrono::minutes(25);
  DoorTestHost host(setup);
  const int caller = testing_host::ConnectToLoopback(host.port());
  ASSERT_GE(caller, 0);
  // The door says what it was given on the connection, and exits with 3.
  const std::string door =
      "n=$(sed -n 2p \"$1\" | tr -d '\\r'); kind=other; [ -S /proc/self/fd/$n ] && kind=socket;"
      " printf '%s %s %s %s|' \"$(sed -n 1p \"$1\" | tr -d '\\r')\" $kind $(readlink /proc/$$/fd/0)"
      " $(readlink /proc/$$/fd/1) >&$n; sed -n '9p;10p' \"$1\" | tr '\\r\\n' '  ' >&$n;"
      " echo on-stderr >&2; exit 3";
  ASSERT_TRUE(host.AcceptAndStartDoor({"/bin/bash", "-c", door, "door", host.drop_file_path().string()}, "/"));
  EXPECT_EQ(host.WaitForExit(), 3);
  EXPECT_EQ(ReadToEnd(caller), "2 socket /dev/null /dev/null|25  0  ");
  EXPECT_EQ(host.DoorErrorOutput(), "on-stderr\n");
  close(caller);
}

TEST(DoorTestHost, TheTelnetCallerSeesCodePage437AndItsHangUpEndsTheDoor) {
  DoorTestHost host;
  TelnetCaller caller(host.port());
  // Code page 437 rules and a bar, then it waits for the connection to end.
  const std::string door =
      "n=$(sed -n 2p \"$1\" | tr -d '\\r'); printf '\\xC4\\xC4\\xC4 door \\xB3\\r\\n' >&$n; cat <&$n >/dev/null;"
      " exit 0";
  ASSERT_TRUE(host.AcceptAndStartDoor({"/bin/bash", "-c", door, "door", host.drop_file_path().string()}, "/"));
  // The client answered the greeting with its window's size.
  EXPECT_EQ(host.caller_columns(), 80);
  EXPECT_EQ(host.caller_rows(), 25);
  EXPECT_TRUE(caller.pane().WaitFor([](const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      if (line.find("\u2500\u2500\u2500 door \u2502") != std::string::npos) return true;
    }
    return false;
  })) << caller.pane().Dump();

  const int client = caller.ClientPid();
  ASSERT_GT(client, 0);
  kill(client, SIGKILL);
  EXPECT_EQ(host.WaitForExit(), 0);
}

}  // namespace
