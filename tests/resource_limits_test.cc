// The door under limits that a host may set for it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/temp_directory.h"

namespace {

using testing_host::ChildOutcome;
using testing_host::RunInChild;

[[noreturn]] void BecomeProgramWithin(int resource, rlim_t limit) {
  const rlimit limits{limit, limit};
  if (setrlimit(resource, &limits) != 0) _exit(122);
  execl(QTBOARD_BINARY, QTBOARD_BINARY, static_cast<char*>(nullptr));
  _exit(127);
}

// A failed write is no failure: the door goes on to its orderly end.
TEST(ResourceLimits, OutputToAFileThatMayNotGrowEndsAsAfterQ) {
  const testing_host::TempDirectory out;
  const std::filesystem::path board = out.path() / "board.txt";
  const ChildOutcome outcome = RunInChild(
      [&]() -> int {
        const int file = open(board.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (file < 0 || dup2(file, STDOUT_FILENO) < 0) return 121;
        close(file);
        BecomeProgramWithin(RLIMIT_FSIZE, 0);
      },
      "xq", QTBOARD_SOURCE_DIR "/examples");
  EXPECT_TRUE(outcome.exited) << "ended by signal " << outcome.signal;
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_EQ(std::filesystem::file_size(board), 0u);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// However few descriptors there are, no free one when a file is to be opened
// is "File not found", also while the directory is listed to match the name.
TEST(ResourceLimits, NoFreeHandleIsFileNotFound) {
  // The sanitizers' runtime needs descriptors of its own (its check of memory
  // goes through a pipe), and reports nonsense without them.
  if (kSanitized) GTEST_SKIP() << "the sanitizers need descriptors of their own";
  for (const rlim_t limit : {4, 5, 6}) {
    const ChildOutcome outcome = RunInChild(
        [&]() -> int {
          // Standard input, output and error only.
          close_range(STDERR_FILENO + 1, ~0U, 0);
          BecomeProgramWithin(RLIMIT_NOFILE, limit);
        },
        "q", QTBOARD_SOURCE_DIR "/examples");
    EXPECT_EQ(outcome.exit_code, 0) << "limit " << limit;
    EXPECT_TRUE(outcome.output.starts_with("\r\nFile not found in module QTBOARD  at address "))
        << "limit " << limit << ": " << testing::PrintToString(outcome.output);
  }
}

}  // namespace
