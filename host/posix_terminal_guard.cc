#include "host/posix_terminal_guard.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace host::terminal_guard {
namespace {

struct Saved {
  int input_fd = -1;
  termios original{};
  termios raw{};
  int output_fd = -1;
  char reset[128] = {};
  std::size_t reset_length = 0;
};

Saved saved;
int repaint_pipe[2] = {-1, -1};
bool installed = false;

constexpr int kFatalSignals[] = {SIGHUP, SIGTERM, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void PutTerminalBack() {
  if (saved.output_fd >= 0 && saved.reset_length > 0) {
    [[maybe_unused]] const ssize_t ignored = write(saved.output_fd, saved.reset, saved.reset_length);
  }
  if (saved.input_fd >= 0) tcsetattr(saved.input_fd, TCSANOW, &saved.original);
}

void AskForRepaint() {
  if (repaint_pipe[1] < 0) return;
  const char byte = 'r';
  [[maybe_unused]] const ssize_t ignored = write(repaint_pipe[1], &byte, 1);
}

extern "C" void OnFatalSignal(int number) {
  PutTerminalBack();
  signal(number, SIG_DFL);
  raise(number);
}

extern "C" void OnStop(int) {
  const int saved_errno = errno;
  PutTerminalBack();
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  // Continued: back into raw mode, and the screen painted anew.
  signal(SIGTSTP, OnStop);
  if (saved.input_fd >= 0) tcsetattr(saved.input_fd, TCSANOW, &saved.raw);
  AskForRepaint();
  errno = saved_errno;
}

extern "C" void OnRepaintSignal(int) {
  const int saved_errno = errno;
  AskForRepaint();
  errno = saved_errno;
}

void Handle(int number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(number, &action, nullptr);
}

}  // namespace

void SaveInputSettings(int fd, const termios& original, const termios& raw) {
  saved.original = original;
  saved.raw = raw;
  saved.input_fd = fd;
}

void SetResetSequence(int fd, std::string_view bytes) {
  saved.reset_length = std::min(bytes.size(), sizeof saved.reset);
  std::memcpy(saved.reset, bytes.data(), saved.reset_length);
  saved.output_fd = fd;
}

void Install() {
  if (installed) return;
  installed = true;
  if (pipe(repaint_pipe) == 0) {
    for (const int fd : repaint_pipe) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  for (const int number : kFatalSignals) Handle(number, OnFatalSignal);
  Handle(SIGTSTP, OnStop);
  Handle(SIGWINCH, OnRepaintSignal);
  Handle(SIGCONT, OnRepaintSignal);
}

int RepaintFd() { return repaint_pipe[0]; }

bool TakeRepaintRequest() {
  bool asked = false;
  char bytes[64];
  while (repaint_pipe[0] >= 0 && read(repaint_pipe[0], bytes, sizeof bytes) > 0) asked = true;
  return asked;
}

void Disarm() {
  saved.input_fd = -1;
  saved.output_fd = -1;
}

}  // namespace host::terminal_guard
