#include "support/pseudo_terminal_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace testing_host {
namespace {

[[noreturn]] void BecomeProgram(const char* terminal_name, const std::filesystem::path& directory,
                                const std::vector<std::string>& environment) {
  setsid();
  const int terminal = open(terminal_name, O_RDWR);  // the session's controlling terminal
  if (terminal < 0) _exit(121);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  ioctl(terminal, TIOCSWINSZ, &size);
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(terminal, fd);
  if (terminal > STDERR_FILENO) close(terminal);
  if (chdir(directory.c_str()) != 0) _exit(120);
  std::vector<char*> variables;
  for (const std::string& variable : environment) variables.push_back(const_cast<char*>(variable.c_str()));
  variables.push_back(nullptr);
  char* const arguments[] = {const_cast<char*>(QTBOARD_BINARY), nullptr};
  execve(QTBOARD_BINARY, arguments, variables.data());
  _exit(127);
}

// Reads from `master` into `transcript` until `done` holds, the terminal is
// closed (true) or 10 s pass.
bool ReadUntil(int master, std::string& transcript, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    pollfd ready{master, POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(left));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return false;
    char buffer[4096];
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return true;  // EIO: nobody has the terminal open any more
    transcript.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

}  // namespace

PseudoTerminalRun RunOnPseudoTerminal(const std::filesystem::path& directory,
                                      const std::vector<std::string>& environment, const std::string& marker,
                                      const std::string& keys) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) throw std::runtime_error("no pseudo-terminal");
  const std::string terminal_name = ptsname(master);
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    close(master);
    BecomeProgram(terminal_name.c_str(), directory, environment);
  }
  PseudoTerminalRun run;
  ReadUntil(master, run.transcript, [&] { return run.transcript.find(marker) != std::string::npos; });
  run.saw_marker = run.transcript.find(marker) != std::string::npos;
  if (run.saw_marker) {
    if (write(master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) kill(child, SIGKILL);
    ReadUntil(master, run.transcript, [] { return false; });
  }
  close(master);
  int status = 0;
  pid_t ended = 0;
  for (int i = 0; i < 500 && (ended = waitpid(child, &status, WNOHANG)) == 0; ++i) usleep(10000);
  if (ended == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  return run;
}

}  // namespace testing_host
