/*
 * Starts the built program on a fresh pseudo-terminal and plays the user on the master side,
 * typing keys and collecting output. The constructor prepares the terminal completely before it
 * forks, so size, settings and a filled queue are in place when the program starts. Output gathers
 * in one transcript, which grows only while a Read call runs. Reap records the wait status once,
 * and reading, waiting and destruction all go by that record. RunOnPseudoTerminal joins the steps
 * into one whole run.
 */
#include "support/pseudo_terminal_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <stdexcept>
#include <thread>

namespace testing_host {
namespace {

[[noreturn]] void BecomeProgram(const char* terminal_name, const std::filesystem::path& directory,
                                const std::vector<std::string>& environment) {
  // The new session has no controlling terminal yet, which lets the open below, made without
  // O_NOCTTY, supply it.
  setsid();
  const int terminal = open(terminal_name, O_RDWR);  // the session's controlling terminal
  // The exit codes tell the failed step: 121 for the terminal, 120 for the directory, 127 for the
  // exec. _exit skips the exit handlers and stdio buffers copied from the test process.
  if (terminal < 0) _exit(121);
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(terminal, fd);
  // If open returned 0, 1 or 2, the descriptor is itself a standard stream and must stay open.
  if (terminal > STDERR_FILENO) close(terminal);
  if (chdir(directory.c_str()) != 0) _exit(120);
  std::vector<char*> variables;
  for (const std::string& variable : environment) variables.push_back(const_cast<char*>(variable.c_str()));
  variables.push_back(nullptr);
  char* const arguments[] = {const_cast<char*>(QTBOARD_BINARY), nullptr};
  execve(QTBOARD_BINARY, arguments, variables.data());
  _exit(127);
}

// The terminal's own side, opened anew so as not to become anybody's controlling terminal.
int OpenTerminalSide(const std::string& name, int flags) {
  const int fd = open(name.c_str(), flags | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + name);
  return fd;
}

// The raw bytes of the termios structure serve as an opaque value: two results are meant to be
// compared, not read.
std::string SettingsOf(const std::string& name) {
  const int fd = OpenTerminalSide(name, O_RDONLY | O_NONBLOCK);
  termios settings{};
  const bool got = tcgetattr(fd, &settings) == 0;
  close(fd);
  if (!got) return "no settings";
  return std::string(reinterpret_cast<const char*>(&settings), sizeof settings);
}

}  // namespace

ProgramOnPseudoTerminal::ProgramOnPseudoTerminal(const std::filesystem::path& directory,
                                                 const std::vector<std::string>& environment, bool output_full) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) throw std::runtime_error("no pseudo-terminal");
  terminal_name_ = ptsname(master_);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  ioctl(master_, TIOCSWINSZ, &size);
  // Close-on-exec keeps this descriptor, like the master, out of the program; otherwise closing it
  // here would not let go of the terminal.
  terminal_ = OpenTerminalSide(terminal_name_, O_RDWR | O_NONBLOCK);
  settings_found_ = SettingsOf(terminal_name_);
  if (output_full) FillOutputQueue();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  // BecomeProgram does not return, so only the parent leaves the constructor.
  if (pid_ == 0) BecomeProgram(terminal_name_.c_str(), directory, environment);
}

ProgramOnPseudoTerminal::~ProgramOnPseudoTerminal() {
  // Once reaped, the pid may belong to another process, so it must not be signalled again.
  if (!status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (terminal_ >= 0) close(terminal_);
  close(master_);
}

// Does not block. After the status is stored, waitpid is not called again, as a child can be
// reaped only once.
bool ProgramOnPseudoTerminal::Reap() {
  int status = 0;
  if (!status_ && waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
  return status_.has_value();
}

bool ProgramOnPseudoTerminal::Read(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // Once the program has ended nobody else holds the terminal: what it sent
    // is read to the end, which the terminal then tells.
    if (terminal_ >= 0 && Reap()) {
      // With this side closed too, the master gives out the remaining output and then fails with
      // EIO, which is the end mark used below.
      close(terminal_);
      terminal_ = -1;
    }
    pollfd ready{master_, POLLIN, 0};
    // The short timeout brings the loop back to Reap and the deadline even when no output arrives.
    const int polled = poll(&ready, 1, 20);
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(master_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return terminal_ < 0;  // EIO: nobody has the terminal open any more
    transcript_.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

bool ProgramOnPseudoTerminal::ReadUntil(const std::string& marker) {
  Read([&] { return transcript_.find(marker) != std::string::npos; });
  // Searched again because Read also returns true when the program ended without sending the
  // marker.
  return transcript_.find(marker) != std::string::npos;
}

bool ProgramOnPseudoTerminal::ReadToTheEnd() {
  // A condition that never holds leaves only the end of the program or the deadline to stop the
  // reading.
  return Read([] { return false; });
}

void ProgramOnPseudoTerminal::Type(const std::string& keys) const {
  // A partial write counts as a failure, so a test does not go on with half its keys typed.
  if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
    throw std::runtime_error("cannot type");
  }
}

void ProgramOnPseudoTerminal::FillOutputQueue() const {
  const int fd = OpenTerminalSide(terminal_name_, O_WRONLY | O_NONBLOCK);
  const std::string block(4096, '#');
  // The terminal moves what it holds on to its reader's side a little later:
  // full is when no room has come back for a while.
  for (bool said_room = false;;) {
    std::size_t taken = 0;
    // Halves the block each time it is refused, 4096, 2048 and so on down to 1, so that even a gap
    // of one byte gets filled. The descriptor is non-blocking, so a full queue refuses instead of
    // waiting.
    for (std::size_t size = block.size(); size > 0;) {
      const ssize_t written = write(fd, block.data(), size);
      if (written > 0) {
        taken += static_cast<std::size_t>(written);
      } else {
        size /= 2;
      }
    }
    // Poll may report room where not even one byte is accepted; a pass that took nothing after
    // such a report also means full.
    if (taken == 0 && said_room) break;
    pollfd room{fd, POLLOUT, 0};
    said_room = poll(&room, 1, 50) > 0;
    if (!said_room) break;
  }
  close(fd);
}

std::string ProgramOnPseudoTerminal::Settings() const { return SettingsOf(terminal_name_); }

std::optional<int> ProgramOnPseudoTerminal::WaitForEnd(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!Reap()) {
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return status_;
}

PseudoTerminalRun RunOnPseudoTerminal(const std::filesystem::path& directory,
                                      const std::vector<std::string>& environment, const std::string& marker,
                                      const std::string& keys) {
  ProgramOnPseudoTerminal program(directory, environment);
  PseudoTerminalRun run;
  run.saw_marker = program.ReadUntil(marker);
  // Without the marker no keys are sent, but the program still gets five seconds to end before its
  // destructor kills it.
  if (run.saw_marker) {
    program.Type(keys);
    program.ReadToTheEnd();
  }
  run.transcript = program.transcript();
  const std::optional<int> status = program.WaitForEnd(std::chrono::seconds(5));
  // An end by signal, or none in time, leaves the exit code at -1.
  if (status && WIFEXITED(*status)) run.exit_code = WEXITSTATUS(*status);
  return run;
}

}  // namespace testing_host
