#include "support/child_process.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_host {
namespace {

// Standard input from a temporary file, so any amount of input is ready at once.
int InputFile(std::string_view input) {
  char name[] = "/tmp/qtboard-input-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) std::abort();
  unlink(name);
  if (write(fd, input.data(), input.size()) != static_cast<ssize_t>(input.size())) std::abort();
  lseek(fd, 0, SEEK_SET);
  return fd;
}

}  // namespace

ChildResult RunInChild(const std::function<int()>& body, std::string_view input,
                       const std::string& working_directory) {
  const int input_fd = InputFile(input);
  int out[2];
  if (pipe(out) != 0) std::abort();
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(input_fd, STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    close(input_fd);
    if (!working_directory.empty() && chdir(working_directory.c_str()) != 0) _exit(126);
    const int code = body();
    std::fflush(nullptr);
    _exit(code);
  }
  close(out[1]);
  close(input_fd);
  ChildResult result;
  char buffer[65536];
  for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0) break;
    result.output.append(buffer, static_cast<std::size_t>(got));
  }
  close(out[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.peak_resident_kib = usage.ru_maxrss;
  return result;
}

ChildResult RunProgram(std::string_view input, const std::string& working_directory) {
  return RunInChild(
      [] {
        execl(QTBOARD_BINARY, QTBOARD_BINARY, static_cast<char*>(nullptr));
        return 127;
      },
      input, working_directory);
}

}  // namespace testing_host
