#pragma once

#include <termios.h>

#include <optional>

#include "host/posix_terminal_guard.h"

namespace host {

// The terminal on an input descriptor in the program's mode for as long as this
// lives: its settings as found are taken once, published so that a signal can
// put them back, and put back at the end.
class RawMode {
 public:
  // Changes nothing when `fd` is no terminal. With `raw_output` the bytes
  // written go out as they are too: a line of its own (a serial line) carries
  // exactly what the door sends, its line ends included.
  RawMode(TerminalGuard& guard, int fd, bool raw_output = false);
  ~RawMode() { Leave(); }
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

  // Takes the terminal into the program's mode again after a stop, unless the
  // settings were put back meanwhile.
  void Reenter();
  // Puts the settings back as they were found, at once (TCSANOW): output that
  // waits for a caller who reads nothing does not hold them up.
  void Leave();

 private:
  int fd_;
  termios found_{};
  termios raw_{};
  bool entered_ = false;
  std::optional<TerminalGuard::PublishedSettings> published_;  // after found_: gone before it
};

}  // namespace host
