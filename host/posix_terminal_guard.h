#pragma once

#include <signal.h>
#include <termios.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Keeps the caller's terminal sane around signals for as long as it lives; one
// at a time. Handlers do async-signal-safe work only, on state published before
// they can see it: the terminal's settings as found, the bytes that reset its
// screen, atomic flags and a byte written to a self-pipe that the wait watches.
//
// - Every signal whose default action ends the process puts the terminal back,
//   then takes that default action (a core dump for a crash signal).
// - SIGHUP, SIGINT and SIGTERM during a key wait ask for the orderly end instead,
//   so the door still ends with exit code 0.
// - SIGTSTP puts the terminal back and stops; any continue (SIGCONT) is told to
//   the wait, as is a resize (SIGWINCH).
// - SIGPIPE and SIGXFSZ are ignored: a caller who hung up, or a file that may
//   grow no more, shows as a failed write, which is no failure.
// - A signal ignored when the program started stays ignored.
// Putting the terminal back never waits long on a caller who reads nothing.
// At the end every disposition is put back as it was found.
class TerminalGuard {
 public:
  TerminalGuard();
  ~TerminalGuard();
  TerminalGuard(const TerminalGuard&) = delete;
  TerminalGuard& operator=(const TerminalGuard&) = delete;

  // Readable when a signal has asked for something; -1 without a self-pipe.
  int wake_fd() const { return wake_[0]; }

  struct Requests {
    bool end = false;
    bool continued = false;  // after a stop, however it came
    bool resized = false;
  };
  // Empties the self-pipe and tells what was asked for since the last call.
  Requests TakeRequests();

  // Marks a wait for a key, during which an orderly-end signal ends the wait
  // rather than the process.
  class KeyWait {
   public:
    explicit KeyWait(TerminalGuard& guard);
    ~KeyWait();
    KeyWait(const KeyWait&) = delete;
    KeyWait& operator=(const KeyWait&) = delete;
  };

  // While one lives, a signal puts `found` back on the terminal `fd`; `found`
  // must outlive it.
  class PublishedSettings {
   public:
    PublishedSettings(TerminalGuard& guard, int fd, const termios& found);
    ~PublishedSettings();
    PublishedSettings(const PublishedSettings&) = delete;
    PublishedSettings& operator=(const PublishedSettings&) = delete;
  };

  // While one lives, a signal first sends `bytes` to the terminal `fd`.
  class PublishedReset {
   public:
    PublishedReset(TerminalGuard& guard, int fd, std::string bytes);
    ~PublishedReset();
    PublishedReset(const PublishedReset&) = delete;
    PublishedReset& operator=(const PublishedReset&) = delete;

   private:
    std::string bytes_;
  };

 private:
  void Handle(int number, void (*handler)(int));

  int wake_[2] = {-1, -1};
  std::unique_ptr<char[]> alternate_stack_;
  stack_t previous_stack_{};
  std::vector<std::pair<int, struct sigaction>> previous_;
};

}  // namespace host
