/*
 * Gives the terminal back when a signal ends or stops the process. The guard installs handlers
 * that read one shared `state`; the Published objects fill in what a handler sends or restores,
 * and clear it when they go. An ending or stopping signal puts the terminal back and then takes
 * its default action. A continue, a resize, or an orderly end during a key wait sets a flag and
 * writes a byte to a pipe, which ends the poll so that TakeRequests can collect it.
 */
#include "host/posix_terminal_guard.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <stdexcept>

#include "host/posix_terminal_output.h"
#include "host/posix_terminal_settings.h"

namespace host {
namespace {

// A handler may interrupt code halfway through an atomic operation; if that held a lock, the
// handler would wait for it forever.
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<const char*>::is_always_lock_free);

// What the handlers see: the one piece of process-wide state, armed by the one
// TerminalGuard. The plain data is written with every signal blocked.
struct HandlerState {
  std::atomic<bool> armed{false};
  std::atomic<int> wake_fd{-1};
  // -1 means nothing is published. The handlers test the descriptor before they touch the plain
  // data that belongs to it, here and for `output_fd`.
  std::atomic<int> input_fd{-1};
  const termios* found_settings = nullptr;
  std::atomic<int> output_fd{-1};
  const char* reset_bytes = nullptr;
  std::size_t reset_length = 0;
  volatile std::sig_atomic_t in_key_wait = 0;
  std::atomic<int> end_requested{0};
  std::atomic<int> continued{0};
  std::atomic<int> resized{0};
};
HandlerState state;

constexpr std::size_t kAlternateStackSize = 64 * 1024;

// Keeps a handler on this thread from running between two writes to `state`, where it could see a
// descriptor without its data. The mask found is put back, so signals that were blocked before
// stay blocked.
class AllSignalsBlocked {
 public:
  AllSignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before_);
  }
  ~AllSignalsBlocked() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  AllSignalsBlocked(const AllSignalsBlocked&) = delete;
  AllSignalsBlocked& operator=(const AllSignalsBlocked&) = delete;

 private:
  sigset_t before_;
};

// Runs inside signal handlers, so it uses only what was published beforehand. Screen and keyboard
// are independent: either is skipped while its descriptor is -1.
void PutTerminalBack() {
  const int screen = state.output_fd.load();
  if (screen >= 0) {
    WriteWithin(screen, state.reset_bytes, state.reset_length,
                static_cast<int>(PosixTerminalOutput::kPatienceAtTheEnd.count()));
  }
  const int keyboard = state.input_fd.load();
  if (keyboard >= 0) SetTerminalSettings(keyboard, *state.found_settings);
}

void WakeTheWait() {
  const int fd = state.wake_fd.load();
  if (fd < 0) return;
  const char byte = 'w';
  // The result can be ignored: the write fails without blocking when the pipe is full, and a full
  // pipe already wakes the poll.
  [[maybe_unused]] const ssize_t ignored = write(fd, &byte, 1);
}

void SetDisposition(int number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  // Every other signal is held back while a handler runs, so handlers do not interrupt one
  // another.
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
  // An ending signal does not come back from here; a stop does, once the process is continued.
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

extern "C" void OnEndingSignal(int number) {
  PutTerminalBack();
  TakeDefaultAction(number);
}

// During a key wait the main loop is there to end the program in order, so only a request is left.
// Elsewhere, as in a write blocked on a full terminal, nobody may look at the flag for long, and
// the signal ends the process directly.
extern "C" void OnOrderlyEndSignal(int number) {
  if (state.in_key_wait == 0) {
    OnEndingSignal(number);
    return;
  }
  const int saved_errno = errno;
  state.end_requested.store(1);
  WakeTheWait();
  errno = saved_errno;
}

// TakeDefaultAction leaves the signal on its default action, so the handler must be installed
// again or the next stop would leave the terminal raw.
extern "C" void OnStop(int number) {
  // The interrupted code may be about to read errno, which the calls made here can change.
  const int saved_errno = errno;
  PutTerminalBack();
  TakeDefaultAction(number);
  // Continued, or never stopped: the kernel drops the stop of an orphaned process
  // group. Either way the wait is told, and takes the terminal back.
  if (state.armed.load()) SetDisposition(number, OnStop, SA_RESTART | SA_ONSTACK);
  state.continued.store(1);
  WakeTheWait();
  errno = saved_errno;
}

extern "C" void OnContinue(int) {
  const int saved_errno = errno;
  state.continued.store(1);
  WakeTheWait();
  errno = saved_errno;
}

extern "C" void OnResize(int) {
  const int saved_errno = errno;
  state.resized.store(1);
  WakeTheWait();
  errno = saved_errno;
}

struct HandledSignal {
  int number;
  void (*handler)(int);
};

// Every signal whose default action ends the process, and the job-control and
// resize signals. SIGKILL and SIGSTOP cannot be caught.
constexpr HandledSignal kHandledSignals[] = {
    {SIGHUP, OnOrderlyEndSignal},
    {SIGINT, OnOrderlyEndSignal},
    {SIGTERM, OnOrderlyEndSignal},
    {SIGQUIT, OnEndingSignal},
    {SIGILL, OnEndingSignal},
    {SIGTRAP, OnEndingSignal},
    {SIGABRT, OnEndingSignal},
    {SIGBUS, OnEndingSignal},
    {SIGFPE, OnEndingSignal},
    {SIGSEGV, OnEndingSignal},
    {SIGSYS, OnEndingSignal},
    {SIGXCPU, OnEndingSignal},
    {SIGUSR1, OnEndingSignal},
    {SIGUSR2, OnEndingSignal},
    {SIGALRM, OnEndingSignal},
    {SIGVTALRM, OnEndingSignal},
    {SIGPROF, OnEndingSignal},
#ifdef SIGPOLL
    {SIGPOLL, OnEndingSignal},
#endif
#ifdef SIGPWR
    {SIGPWR, OnEndingSignal},
#endif
#ifdef SIGSTKFLT
    {SIGSTKFLT, OnEndingSignal},
#endif
    {SIGTSTP, OnStop},
    {SIGCONT, OnContinue},
    {SIGWINCH, OnResize},
};

// With these ignored, a write to a closed pipe or past the file size limit fails with an error
// instead of ending the process.
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};

// With SA_SIGINFO the handler is in `sa_sigaction`, which may share storage with `sa_handler`, so
// the flag is tested first.
bool IgnoredAtStart(const struct sigaction& found) {
  return (found.sa_flags & SA_SIGINFO) == 0 && found.sa_handler == SIG_IGN;
}

}  // namespace

TerminalGuard::TerminalGuard() {
  // The exchange tests and claims in one step. A throw here runs no destructor, so the first
  // guard's handlers and state stay as they are.
  if (state.armed.exchange(true)) throw std::logic_error("a second TerminalGuard");
  // Both ends are non-blocking: a handler cannot hang on a full pipe, and the draining read ends
  // when the pipe is empty. Without a pipe both stay -1 and the flags are still set.
  if (pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
  state.wake_fd.store(wake_[1]);
  // A stack of its own, so that a stack overflow still puts the terminal back.
  alternate_stack_ = std::make_unique<char[]>(kAlternateStackSize);
  stack_t stack{};
  stack.ss_sp = alternate_stack_.get();
  stack.ss_size = kAlternateStackSize;
  sigaltstack(&stack, &previous_stack_);
  for (const int number : kIgnoredSignals) Handle(number, SIG_IGN);
  for (const HandledSignal& handled : kHandledSignals) Handle(handled.number, handled.handler);
  // Real-time signals end the process by default too. Their bounds may be known only at run time,
  // so they cannot stand in the constexpr table.
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) Handle(number, OnEndingSignal);
}

// The old dispositions return first; only then may the alternate stack and the pipe go, since a
// handler could still use them. `armed` is cleared last, when a new guard can start from clean
// flags.
TerminalGuard::~TerminalGuard() {
  for (const auto& [number, previous] : previous_) sigaction(number, &previous, nullptr);
  sigaltstack(&previous_stack_, nullptr);
  state.wake_fd.store(-1);
  for (const int fd : wake_) {
    if (fd >= 0) close(fd);
  }
  state.end_requested.store(0);
  state.continued.store(0);
  state.resized.store(0);
  state.armed.store(false);
}

// A signal ignored from the start, such as SIGHUP under nohup, stays ignored. Only signals changed
// here are recorded, so the destructor leaves the others alone.
void TerminalGuard::Handle(int number, void (*handler)(int)) {
  struct sigaction found {};
  if (sigaction(number, nullptr, &found) != 0 || (IgnoredAtStart(found) && handler != SIG_IGN)) return;
  previous_.emplace_back(number, found);
  SetDisposition(number, handler, handler == SIG_IGN ? 0 : SA_RESTART | SA_ONSTACK);
}

// The pipe is emptied before the flags are taken. The other way round, a resize arriving in
// between would lose its byte while its flag stayed set, and the next poll would sleep on it.
TerminalGuard::Requests TerminalGuard::TakeRequests() {
  char bytes[64];
  while (wake_[0] >= 0 && read(wake_[0], bytes, sizeof bytes) > 0) {
  }
  Requests requests;
  requests.end = state.end_requested.exchange(0) != 0;
  requests.continued = state.continued.exchange(0) != 0;
  requests.resized = state.resized.exchange(0) != 0;
  return requests;
}

TerminalGuard::KeyWait::KeyWait(TerminalGuard&) { state.in_key_wait = 1; }
TerminalGuard::KeyWait::~KeyWait() { state.in_key_wait = 0; }

TerminalGuard::PublishedSettings::PublishedSettings(TerminalGuard&, int fd, const termios& found) {
  const AllSignalsBlocked blocked;
  // A pointer is kept, not a copy: `found` must stay in place until the destructor has run.
  state.found_settings = &found;
  state.input_fd.store(fd);
}

TerminalGuard::PublishedSettings::~PublishedSettings() {
  const AllSignalsBlocked blocked;
  state.input_fd.store(-1);
  state.found_settings = nullptr;
}

TerminalGuard::PublishedReset::PublishedReset(TerminalGuard&, int fd, std::string bytes) : bytes_(std::move(bytes)) {
  const AllSignalsBlocked blocked;
  // Points into this object's own string, which is destroyed only after the destructor body has
  // withdrawn the pointer.
  state.reset_bytes = bytes_.data();
  state.reset_length = bytes_.size();
  state.output_fd.store(fd);
}

TerminalGuard::PublishedReset::~PublishedReset() {
  const AllSignalsBlocked blocked;
  state.output_fd.store(-1);
  state.reset_bytes = nullptr;
  state.reset_length = 0;
}

}  // namespace host
