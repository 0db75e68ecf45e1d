#include "host/posix_terminal_guard.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace host::terminal_guard {
namespace {

struct Saved {
  int input_fd = -1;
  termios input{};
  int output_fd = -1;
  char reset[128] = {};
  std::size_t reset_length = 0;
};

Saved saved;
volatile sig_atomic_t installed = 0;

constexpr int kFatalSignals[] = {SIGHUP, SIGTERM, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void RestoreNow() {
  if (saved.output_fd >= 0 && saved.reset_length > 0) {
    [[maybe_unused]] const ssize_t ignored = write(saved.output_fd, saved.reset, saved.reset_length);
  }
  if (saved.input_fd >= 0) tcsetattr(saved.input_fd, TCSANOW, &saved.input);
}

extern "C" void OnFatalSignal(int number) {
  const int saved_errno = errno;
  RestoreNow();
  signal(number, SIG_DFL);
  errno = saved_errno;
  raise(number);
}

}  // namespace

void SaveInputSettings(int fd, const termios& settings) {
  saved.input = settings;
  saved.input_fd = fd;
}

void SetResetSequence(int fd, std::string_view bytes) {
  saved.reset_length = std::min(bytes.size(), sizeof saved.reset);
  std::memcpy(saved.reset, bytes.data(), saved.reset_length);
  saved.output_fd = fd;
}

void Install() {
  if (installed) return;
  installed = 1;
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  sigemptyset(&action.sa_mask);
  for (const int number : kFatalSignals) sigaction(number, &action, nullptr);
}

void Disarm() {
  saved.input_fd = -1;
  saved.output_fd = -1;
}

}  // namespace host::terminal_guard
