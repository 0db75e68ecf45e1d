#pragma once

#include <chrono>
#include <optional>

#include "board/live_board.h"
#include "board/quotes.h"
#include "board/time_limits.h"
#include "console/text.h"
#include "frame/program.h"
#include "host/host.h"
#include "host/series_watcher.h"

namespace board {

// What the quit loop's wait watches besides the keys, as the host asked for it.
struct QuitWaitSettings {
  TimeLimits::Minutes time_left;  // the caller's time, from the start of the door
  TimeLimits::Minutes idle;       // so long without a key ends the door
  // With --watch: the series files' watcher, made before the first load so that
  // no change made during it is missed.
  host::SeriesWatcher* watcher = nullptr;
};

// The quit loop's wait for a key. Besides the keys it may watch the series files,
// loading them again and drawing the board anew while it waits, and the time
// limits, which end the door with a line that says why.
class QuitKeyWait {
 public:
  // The keys alone, as without a command line.
  explicit QuitKeyWait(console::Console& console) : console_(console) {}
  // Made at the start of the door, where the time left counts from.
  QuitKeyWait(frame::Services& services, host::Host& host, const QuitWaitSettings& settings);
  QuitKeyWait(const QuitKeyWait&) = delete;
  QuitKeyWait& operator=(const QuitKeyWait&) = delete;

  // The board has been drawn from `shown`: from now on the files count.
  void BoardDrawn(const Quotes& shown);
  // The next key. Nothing once a time limit has run out, after the board's last
  // row has said so: the door is then to end as after Q.
  std::optional<console::Text> ReadKey();

 private:
  std::optional<TimeLimits::Clock::time_point> Deadline() const;
  void TellTheCaller(TimeLimits::Limit limit);

  console::Console& console_;
  frame::Services* services_ = nullptr;
  host::Host* host_ = nullptr;  // none: the keys alone
  host::SeriesWatcher* watcher_ = nullptr;
  std::optional<TimeLimits> limits_;
  std::optional<LiveBoard> live_;
};

}  // namespace board
