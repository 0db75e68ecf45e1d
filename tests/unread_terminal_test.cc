// A caller who stops reading (a Ctrl-S on a serial line, a stalled connection)
// leaves the terminal's output queue full. Whatever the door then has to write,
// a signal that ends it must still end it, with the terminal's settings put back.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>

#include "support/process_probe.h"
#include "support/pseudo_terminal_run.h"

namespace {

using testing_host::ProgramOnPseudoTerminal;

const std::vector<std::string> kEnvironment = {"PATH=/usr/bin:/bin", "TERM=xterm-256color", "LANG=C.UTF-8",
                                               "LC_ALL=C.UTF-8"};
constexpr std::chrono::seconds kEndsWithin{1};

struct EndingSignal {
  const char* name;
  int number;
};

void PrintTo(const EndingSignal& signal, std::ostream* out) { *out << "SIG" << signal.name; }

class UnreadTerminal : public testing::TestWithParam<EndingSignal> {};

// The board is drawn and the door waits for a key: the orderly end, whose last
// bytes nobody takes.
TEST_P(UnreadTerminal, DuringTheKeyWaitTheSignalStillEndsTheDoorInOrder) {
  ProgramOnPseudoTerminal program(QTBOARD_SOURCE_DIR "/examples", kEnvironment);
  ASSERT_TRUE(program.ReadUntil("<Q>uit")) << testing::PrintToString(program.transcript());
  ASSERT_NE(program.Settings(), program.settings_found());  // raw mode
  program.FillOutputQueue();
  ASSERT_EQ(kill(program.pid(), GetParam().number), 0);
  const std::optional<int> status = program.WaitForEnd(kEndsWithin);
  ASSERT_TRUE(status.has_value()) << "still running";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
  EXPECT_EQ(program.Settings(), program.settings_found());
}

// The door's first frame waits for room that never comes: the signal's own way
// of putting the terminal back, then its default action.
TEST_P(UnreadTerminal, WhileAFrameWaitsForRoomTheSignalStillEndsTheDoor) {
  ProgramOnPseudoTerminal program(QTBOARD_SOURCE_DIR "/examples", kEnvironment, /*output_full=*/true);
  ASSERT_TRUE(testing_host::PollUntil([&] {
    return testing_host::ProcessProbe::BlockedIn(program.pid()) == SYS_write;
  })) << "blocked in "
      << testing_host::ProcessProbe::BlockedIn(program.pid());
  ASSERT_NE(program.Settings(), program.settings_found());
  ASSERT_EQ(kill(program.pid(), GetParam().number), 0);
  const std::optional<int> status = program.WaitForEnd(kEndsWithin);
  ASSERT_TRUE(status.has_value()) << "still running";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam().number) << "status " << *status;
  EXPECT_EQ(program.Settings(), program.settings_found());
}

INSTANTIATE_TEST_SUITE_P(OrderlyEndSignals, UnreadTerminal,
                         testing::Values(EndingSignal{"TERM", SIGTERM}, EndingSignal{"HUP", SIGHUP},
                                         EndingSignal{"INT", SIGINT}),
                         [](const testing::TestParamInfo<EndingSignal>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
