#pragma once

#include <chrono>
#include <optional>
#include <span>

namespace host {

// What a wait on the caller's terminal asks for besides its input: a time by
// which to give up, and other descriptors whose input also ends the wait.
struct TerminalWait {
  std::optional<std::chrono::steady_clock::time_point> deadline;  // none: no limit
  std::span<const int> watched;
};

// What ended a wait on the caller's terminal. Several may be due at once; each
// wait hands back one, the end first.
struct TerminalEvent {
  enum class Kind {
    kInputReady,    // the input has bytes, or a read will tell what is wrong with it
    kResized,       // the terminal's size changed
    kContinued,     // back after a stop: the terminal is in the program's mode again
    kEndRequested,  // a hang-up, interrupt or terminate signal asked for the orderly end
    kHungUp,        // the input is gone
    kTimedOut,      // the deadline passed
    kWatchedReady,  // `watched_fd` has input
  };
  Kind kind = Kind::kInputReady;
  int watched_fd = -1;
};

}  // namespace host
