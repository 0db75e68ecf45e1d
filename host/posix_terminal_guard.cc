#include "host/posix_terminal_guard.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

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
int request_pipe[2] = {-1, -1};
constexpr char kRepaint = 'r';
constexpr char kEnd = 'e';
bool installed = false;

constexpr int kFatalSignals[] = {SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kEndSignals[] = {SIGHUP, SIGTERM};

void PutTerminalBack() {
  if (saved.output_fd >= 0 && saved.reset_length > 0) {
    [[maybe_unused]] const ssize_t ignored = write(saved.output_fd, saved.reset, saved.reset_length);
  }
  if (saved.input_fd >= 0) tcsetattr(saved.input_fd, TCSANOW, &saved.original);
}

void Ask(char request) {
  if (request_pipe[1] < 0) return;
  [[maybe_unused]] const ssize_t ignored = write(request_pipe[1], &request, 1);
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
  Ask(kRepaint);
  errno = saved_errno;
}

// Only the key wait can end the program the orderly way; without a keyboard to
// wait on, the signal ends it as it would have.
extern "C" void OnEndSignal(int number) {
  if (saved.input_fd < 0) {
    OnFatalSignal(number);
    return;
  }
  const int saved_errno = errno;
  Ask(kEnd);
  errno = saved_errno;
}

extern "C" void OnRepaintSignal(int) {
  const int saved_errno = errno;
  Ask(kRepaint);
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
  if (pipe(request_pipe) == 0) {
    for (const int fd : request_pipe) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  for (const int number : kFatalSignals) Handle(number, OnFatalSignal);
  for (const int number : kEndSignals) Handle(number, OnEndSignal);
  Handle(SIGTSTP, OnStop);
  Handle(SIGWINCH, OnRepaintSignal);
  Handle(SIGCONT, OnRepaintSignal);
}

int RequestFd() { return request_pipe[0]; }

Requests TakeRequests() {
  Requests requests;
  char bytes[64];
  for (ssize_t got; request_pipe[0] >= 0 && (got = read(request_pipe[0], bytes, sizeof bytes)) > 0;) {
    for (ssize_t i = 0; i < got; ++i) {
      requests.repaint = requests.repaint || bytes[i] == kRepaint;
      requests.end = requests.end || bytes[i] == kEnd;
    }
  }
  return requests;
}

void Disarm() {
  saved.input_fd = -1;
  saved.output_fd = -1;
}

}  // namespace host::terminal_guard
