#include "support/child_process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <stdexcept>

#include "host/posix_host.h"

namespace testing_host {
namespace {

// Only async-signal-safe calls between fork and exec or _exit matter for the
// binary; the in-process entry runs the program's own code, as a child of a
// single-threaded test process may.
void BecomeChild(const std::filesystem::path& directory, int output) {
  if (chdir(directory.c_str()) != 0) _exit(120);
  const int null_input = open("/dev/null", O_RDONLY);
  if (null_input < 0 || dup2(null_input, STDIN_FILENO) < 0 || dup2(output, STDOUT_FILENO) < 0) _exit(121);
  close(null_input);
  close(output);
}

ChildOutcome RunChild(const std::filesystem::path& directory, const std::function<int()>& body) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    close(pipe_ends[0]);
    BecomeChild(directory, pipe_ends[1]);
    _exit(body());
  }
  close(pipe_ends[1]);
  ChildOutcome outcome;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(pipe_ends[0], buffer, sizeof buffer);
    if (got > 0) {
      outcome.output.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipe_ends[0]);
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  outcome.exited = WIFEXITED(status);
  outcome.exit_code = outcome.exited ? WEXITSTATUS(status) : -1;
  outcome.peak_resident_kib = usage.ru_maxrss;
  return outcome;
}

}  // namespace

ChildOutcome RunProgramInChild(const std::filesystem::path& directory, const frame::ProgramEntry& entry) {
  return RunChild(directory, [&entry] {
    host::PosixHost host;
    return frame::RunProgram(host, entry);
  });
}

ChildOutcome RunBinaryInChild(const std::filesystem::path& directory, const std::string& binary) {
  return RunChild(directory, [&binary] {
    execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    return 122;
  });
}

}  // namespace testing_host
