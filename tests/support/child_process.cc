/*
 * Forks a child, points its standard streams at descriptors made beforehand, and gathers what the
 * parent can learn of it. RunInChild does this for the four Run helpers after it, which pass a
 * body that either execs a binary or runs an entry in the forked process. Those calls block: the
 * parent drains the pipe to its end, then reaps the child. BackgroundProgram forks for itself and
 * returns at once, leaving the child to be polled, and killed at destruction if it was not yet
 * reaped.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "host/posix_host.h"

namespace testing_host {
namespace {

// Standard input from a temporary file, so any amount of input is ready at once.
int InputFile(std::string_view input) {
  char name[] = "/tmp/qtboard-input-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  // The open descriptor keeps the nameless file alive, and the system frees it when the last copy
  // closes, however the test ends.
  unlink(name);
  if (write(fd, input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
    throw std::runtime_error("cannot write the input");
  }
  // The child's copy of the descriptor shares this offset; left at the end of the written text,
  // its first read would report end of file.
  lseek(fd, 0, SEEK_SET);
  return fd;
}

void BecomeChild(int input, int output, const std::filesystem::path& directory) {
  // Failures here can only be told through the exit code: 121 for the streams, 120 for the
  // directory.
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
  // Text still buffered at the fork would exist in both processes, and the child's own flush would
  // send its copy into the captured output.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    close(pipe_ends[0]);
    BecomeChild(input_fd, pipe_ends[1], working_directory);
    const int code = body();
    std::fflush(nullptr);
    // Leaves without the exit handlers and static destructors the child inherited from the test
    // process.
    _exit(code);
  }
  // While the parent held a write end of its own, the read loop would never see the end of the
  // pipe.
  close(pipe_ends[1]);
  close(input_fd);
  ChildOutcome outcome;
  char buffer[65536];
  // Reading comes before waiting: a child that writes more than the pipe holds blocks until
  // someone reads, so it could not exit first.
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
        // Reached only when the exec fails, since a successful one does not return.
        return 127;
      },
      input, working_directory);
}

ChildOutcome RunProgramWithArguments(const std::vector<std::string>& arguments, std::string_view input,
                                     const std::filesystem::path& working_directory) {
  // Standard error goes to a file, not a second pipe, so the parent has just one stream to drain
  // while the child runs.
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
  // The child wrote through the same shared offset, which now stands after its last byte.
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

BackgroundProgram::BackgroundProgram(const std::vector<std::string>& arguments,
                                     const std::filesystem::path& working_directory)
    : error_fd_(InputFile({})) {
  std::vector<char*> argv = {const_cast<char*>(QTBOARD_BINARY)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::fflush(nullptr);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    const int null_device = open("/dev/null", O_RDWR);
    if (null_device < 0 || dup2(null_device, STDIN_FILENO) < 0 || dup2(null_device, STDOUT_FILENO) < 0 ||
        dup2(error_fd_, STDERR_FILENO) < 0) {
      _exit(121);
    }
    close(null_device);
    close(error_fd_);
    if (chdir(working_directory.c_str()) != 0) _exit(120);
    execv(QTBOARD_BINARY, argv.data());
    _exit(127);
  }
}

BackgroundProgram::~BackgroundProgram() {
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(error_fd_);
}

std::optional<int> BackgroundProgram::WaitForExit(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // Once the child is reaped the loop is skipped, so later calls give the stored code and never
  // wait again for a pid that is gone.
  while (!ended_) {
    int status = 0;
    const pid_t ended = waitpid(pid_, &status, WNOHANG);
    if (ended == pid_) {
      ended_ = true;
      if (WIFEXITED(status)) exit_code_ = WEXITSTATUS(status);
      break;
    }
    if (ended < 0 && errno != EINTR) return std::nullopt;
    // Checked after the poll, so even a limit of zero notices a child that has already ended.
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return exit_code_;
}

std::string BackgroundProgram::ErrorOutput() const {
  std::string output;
  char buffer[4096];
  // Reading at explicit positions leaves the shared offset alone, so a program still running goes
  // on appending where it was.
  for (ssize_t got, at = 0; (got = pread(error_fd_, buffer, sizeof buffer, at)) > 0; at += got)
    output.append(buffer, static_cast<std::size_t>(got));
  return output;
}

}  // namespace testing_host
