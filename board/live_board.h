#pragma once

#include <functional>
#include <optional>
#include <string>

#include "board/quotes.h"
#include "frame/program.h"
#include "host/files.h"
#include "host/series_watcher.h"

namespace board {

// The board kept up to date while it waits for its key. The key wait watches
// Descriptor() besides the keyboard, sleeps no later than Deadline(), and calls
// ReloadIfDue after every wake-up, whatever woke it:
//
//   for (;;) {
//     wait for a key, live.Descriptor() or live.Deadline();
//     live.ReloadIfDue(Clock::now());
//     if a key came: return it;
//   }
//
// A reload that succeeds draws the board from the new values; one that fails
// keeps the last values that loaded and says why on row 25 until one succeeds.
class LiveBoard {
 public:
  using Clock = host::SeriesWatcher::Clock;

  // `shown`: the series the board was drawn from, with its quit line. `key_waiting`,
  // if set, is asked before each read of a reload: a yes gives the reload up, to
  // be made again at the next call, so a key is answered at once.
  LiveBoard(frame::Services& services, host::Files& files, host::SeriesWatcher& watcher, const Quotes& shown,
            std::function<bool()> key_waiting = {});

  std::optional<int> Descriptor() const { return watcher_.Descriptor(); }
  std::optional<Clock::time_point> Deadline() const;
  // Loads the six series again when the watcher says a change is complete; when
  // that changes what the board shows, draws it again into the screen model and
  // shows it (the display sends only the cells that changed). True when it drew.
  bool ReloadIfDue(Clock::time_point now);

  const Quotes& quotes() const { return quotes_; }
  // Empty while the last reload succeeded.
  const std::string& failure_line() const { return failure_line_; }

 private:
  void Redraw();

  frame::Services& services_;
  host::Files& files_;
  host::SeriesWatcher& watcher_;
  std::function<bool()> key_waiting_;
  Quotes quotes_;
  std::string failure_line_;
  bool retry_ = false;  // the last reload was cut short
};

}  // namespace board
