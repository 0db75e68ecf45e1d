#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/program.h"

namespace testing_host {

// What a child process left behind: everything it wrote to standard output, how it
// ended and the most memory it held.
struct ChildOutcome {
  std::string output;
  bool exited = false;  // ended by exit, not by a signal
  int exit_code = -1;
  int signal = 0;  // the signal that ended it, if one did
  long peak_resident_kib = 0;
  std::string error_output;  // what it wrote to standard error, where that was kept
};

// Runs `body` in a forked child with standard input reading `input` and standard
// output going to a pipe, in `working_directory` when one is given; the child
// exits with the body's result.
ChildOutcome RunInChild(const std::function<int()>& body, std::string_view input = {},
                        const std::filesystem::path& working_directory = {});

// Runs the built program the same way.
ChildOutcome RunProgram(std::string_view input = {}, const std::filesystem::path& working_directory = {});

// Runs the built program with `arguments` after its name the same way, keeping
// what it writes to standard error too.
ChildOutcome RunProgramWithArguments(const std::vector<std::string>& arguments, std::string_view input = {},
                                     const std::filesystem::path& working_directory = {});

// Runs `entry` under frame::RunProgram with the real POSIX host, in a child whose
// working directory is `directory` and whose standard input is empty.
ChildOutcome RunProgramInChild(const std::filesystem::path& directory, const frame::ProgramEntry& entry);

// Runs a program binary in `directory` with empty standard input.
ChildOutcome RunBinaryInChild(const std::filesystem::path& directory, const std::string& binary);

// The built program with `arguments` after its name, running beside the test
// in `working_directory` with standard input and output on /dev/null and its
// standard error kept: as a host starts a door on a line of the caller's own,
// which it inherits with every descriptor the test holds without close-on-exec.
// Killed at the end if it still runs.
class BackgroundProgram {
 public:
  BackgroundProgram(const std::vector<std::string>& arguments, const std::filesystem::path& working_directory);
  ~BackgroundProgram();
  BackgroundProgram(const BackgroundProgram&) = delete;
  BackgroundProgram& operator=(const BackgroundProgram&) = delete;

  pid_t pid() const { return pid_; }
  // The exit code once the program has exited, nothing if it has not within
  // `limit` (or ended by a signal).
  std::optional<int> WaitForExit(std::chrono::milliseconds limit = std::chrono::seconds(10));
  std::string ErrorOutput() const;

 private:
  int error_fd_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  std::optional<int> exit_code_;
};

}  // namespace testing_host
