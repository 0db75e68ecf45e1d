#include "host/posix_terminal_guard.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "host/posix_terminal_settings.h"

namespace host::terminal_guard {
namespace {

static_assert(std::atomic<int>::is_always_lock_free);

enum class Action { kOrderlyEnd, kEnd, kStop, kContinue, kResize };

struct HandledSignal {
  int number;
  Action action;
};

// Every signal whose default action ends the process, and the job-control and
// resize signals. SIGKILL and SIGSTOP cannot be caught; SIGPIPE is ignored, so a
// caller who hangs up shows as a failed write.
constexpr HandledSignal kHandledSignals[] = {
    {SIGHUP, Action::kOrderlyEnd}, {SIGINT, Action::kOrderlyEnd}, {SIGTERM, Action::kOrderlyEnd},
    {SIGQUIT, Action::kEnd},       {SIGILL, Action::kEnd},        {SIGTRAP, Action::kEnd},
    {SIGABRT, Action::kEnd},       {SIGBUS, Action::kEnd},        {SIGFPE, Action::kEnd},
    {SIGSEGV, Action::kEnd},       {SIGSYS, Action::kEnd},        {SIGXCPU, Action::kEnd},
    {SIGXFSZ, Action::kEnd},       {SIGUSR1, Action::kEnd},       {SIGUSR2, Action::kEnd},
    {SIGALRM, Action::kEnd},       {SIGVTALRM, Action::kEnd},     {SIGPROF, Action::kEnd},
#ifdef SIGPOLL
    {SIGPOLL, Action::kEnd},
#endif
#ifdef SIGPWR
    {SIGPWR, Action::kEnd},
#endif
#ifdef SIGSTKFLT
    {SIGSTKFLT, Action::kEnd},
#endif
    {SIGTSTP, Action::kStop},      {SIGCONT, Action::kContinue},  {SIGWINCH, Action::kResize},
};

// Shared with the handlers. The plain data is written before the atomic fd that
// makes it visible, or with every signal blocked.
std::atomic<int> input_fd{-1};
termios original_settings{};
std::atomic<int> output_fd{-1};
char screen_reset[256];
std::size_t screen_reset_length = 0;
volatile std::sig_atomic_t waiting_for_key = 0;
std::atomic<int> end_requested{0};
std::atomic<int> continued{0};
std::atomic<int> resized{0};
int request_pipe[2] = {-1, -1};
bool installed = false;
// A stack of its own, so that a stack overflow still puts the terminal back.
alignas(16) char alternate_stack[64 * 1024];

class AllSignalsBlocked {
 public:
  AllSignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before_);
  }
  ~AllSignalsBlocked() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

 private:
  sigset_t before_;
};

void WriteFully(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = write(fd, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

void PutTerminalBack() {
  const int screen = output_fd.load();
  if (screen >= 0) WriteFully(screen, screen_reset, screen_reset_length);
  const int keyboard = input_fd.load();
  if (keyboard >= 0) SetTerminalSettings(keyboard, original_settings);
}

void WakeTheKeyWait() {
  if (request_pipe[1] < 0) return;
  const char byte = 'w';
  [[maybe_unused]] const ssize_t ignored = write(request_pipe[1], &byte, 1);
}

void SetDisposition(int number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigfillset(&action.sa_mask);
  sigaction(number, &action, nullptr);
}

// Raised while blocked inside the handler, the signal is taken the moment it is
// unblocked, with its default action.
void TakeDefaultAction(int number) {
  SetDisposition(number, SIG_DFL, 0);
  raise(number);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

extern "C" void OnEndingSignal(int number) {
  PutTerminalBack();
  TakeDefaultAction(number);
}

extern "C" void OnOrderlyEndSignal(int number) {
  if (waiting_for_key == 0) {
    OnEndingSignal(number);
    return;
  }
  const int saved_errno = errno;
  end_requested.store(1);
  WakeTheKeyWait();
  errno = saved_errno;
}

extern "C" void OnStop(int number) {
  const int saved_errno = errno;
  PutTerminalBack();
  TakeDefaultAction(number);
  // Continued, or never stopped: the kernel drops the stop of an orphaned process
  // group. Either way the key wait takes the terminal back.
  SetDisposition(number, OnStop, SA_RESTART | SA_ONSTACK);
  continued.store(1);
  WakeTheKeyWait();
  errno = saved_errno;
}

extern "C" void OnContinue(int) {
  const int saved_errno = errno;
  continued.store(1);
  WakeTheKeyWait();
  errno = saved_errno;
}

extern "C" void OnResize(int) {
  const int saved_errno = errno;
  resized.store(1);
  WakeTheKeyWait();
  errno = saved_errno;
}

void (*HandlerFor(Action action))(int) {
  switch (action) {
    case Action::kOrderlyEnd:
      return OnOrderlyEndSignal;
    case Action::kEnd:
      return OnEndingSignal;
    case Action::kStop:
      return OnStop;
    case Action::kContinue:
      return OnContinue;
    case Action::kResize:
      return OnResize;
  }
  return SIG_DFL;
}

bool IgnoredAtStart(int number) {
  struct sigaction found {};
  return sigaction(number, nullptr, &found) == 0 && (found.sa_flags & SA_SIGINFO) == 0 && found.sa_handler == SIG_IGN;
}

void Handle(int number, Action action) {
  if (IgnoredAtStart(number)) return;
  SetDisposition(number, HandlerFor(action), SA_RESTART | SA_ONSTACK);
}

}  // namespace

void Install() {
  if (installed) return;
  installed = true;
  if (pipe2(request_pipe, O_NONBLOCK | O_CLOEXEC) != 0) request_pipe[0] = request_pipe[1] = -1;
  stack_t stack{};
  stack.ss_sp = alternate_stack;
  stack.ss_size = sizeof alternate_stack;
  sigaltstack(&stack, nullptr);
  SetDisposition(SIGPIPE, SIG_IGN, 0);
  for (const HandledSignal& handled : kHandledSignals) Handle(handled.number, handled.action);
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) Handle(number, Action::kEnd);
}

void SaveInputSettings(int fd, const termios& original) {
  AllSignalsBlocked blocked;
  original_settings = original;
  input_fd.store(fd);
}

void SetScreenReset(int fd, std::string_view bytes) {
  AllSignalsBlocked blocked;
  screen_reset_length = std::min(bytes.size(), sizeof screen_reset);
  std::memcpy(screen_reset, bytes.data(), screen_reset_length);
  output_fd.store(fd);
}

void Disarm() {
  input_fd.store(-1);
  output_fd.store(-1);
}

KeyWait::KeyWait() { waiting_for_key = 1; }
KeyWait::~KeyWait() { waiting_for_key = 0; }

int RequestFd() { return request_pipe[0]; }

Requests TakeRequests() {
  char bytes[64];
  while (request_pipe[0] >= 0 && read(request_pipe[0], bytes, sizeof bytes) > 0) {
  }
  Requests requests;
  requests.continued = continued.exchange(0) != 0;
  requests.resized = resized.exchange(0) != 0;
  requests.end = end_requested.exchange(0) != 0;
  return requests;
}

}  // namespace host::terminal_guard
