#include "support/child_process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "host/posix_host.h"

namespace testing_host {
namespace {

// Standard input from a temporary file, so any amount of input is ready at once.
int InputFile(std::string_view input) {
  char name[] = "/tmp/qtboard-input-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  unlink(name);
  if (write(fd, input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
    throw std::runtime_error("cannot write the input");
  }
  lseek(fd, 0, SEEK_SET);
  return fd;
}

void BecomeChild(int input, int output, const std::filesystem::path& directory) {
  if (dup2(input, STDIN_FILENO) < 0 || dup2(output, STDOUT_FILENO) < 0) _exit(121);
  close(input);
  close(output);
  if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(120);
}

}  // namespace

ChildOutcome RunInChild(const std::function<int()>& body, std::string_view input,
                        const std::filesystem::path& working_directory) {
  const int input_fd = InputFile(input);
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) throw std::runtime_error("pipe failed");
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    close(pipe_ends[0]);
    BecomeChild(input_fd, pipe_ends[1], working_directory);
    const int code = body();
    std::fflush(nullptr);
    _exit(code);
  }
  close(pipe_ends[1]);
  close(input_fd);
  ChildOutcome outcome;
  char buffer[65536];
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
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  outcome.peak_resident_kib = usage.ru_maxrss;
  return outcome;
}

ChildOutcome RunProgram(std::string_view input, const std::filesystem::path& working_directory) {
  return RunInChild(
      [] {
        execl(QTBOARD_BINARY, QTBOARD_BINARY, static_cast<char*>(nullptr));
        return 127;
      },
      input, working_directory);
}

ChildOutcome RunProgramWithArguments(const std::vector<std::string>& arguments, std::string_view input,
                                     const std::filesystem::path& working_directory) {
  const int error_fd = InputFile({});
  ChildOutcome outcome = RunInChild(
      [&arguments, error_fd] {
        if (dup2(error_fd, STDERR_FILENO) < 0) return 121;
        std::vector<char*> argv = {const_cast<char*>(QTBOARD_BINARY)};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(QTBOARD_BINARY, argv.data());
        return 127;
      },
      input, working_directory);
  lseek(error_fd, 0, SEEK_SET);
  char buffer[4096];
  for (ssize_t got; (got = read(error_fd, buffer, sizeof buffer)) > 0;)
    outcome.error_output.append(buffer, static_cast<std::size_t>(got));
  close(error_fd);
  return outcome;
}

ChildOutcome RunProgramInChild(const std::filesystem::path& directory, const frame::ProgramEntry& entry) {
  return RunInChild(
      [&entry] {
        host::PosixHost host;
        return frame::RunProgram(host, entry);
      },
      {}, directory);
}

ChildOutcome RunBinaryInChild(const std::filesystem::path& directory, const std::string& binary) {
  return RunInChild(
      [&binary] {
        execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        return 122;
      },
      {}, directory);
}

}  // namespace testing_host
