#pragma once

#include <optional>

#include "host/series_watcher.h"

namespace host {

// Turns completed changes into loads: a load once the changes have gathered for a
// moment, never while a file is still busy, and at most one per spacing, so that
// changes close together are one.
class LoadPacer {
 public:
  using TimePoint = SeriesWatcher::Clock::time_point;
  using Duration = SeriesWatcher::Clock::duration;
  static constexpr Duration kSpacing = std::chrono::milliseconds(500);

  explicit LoadPacer(Duration gathering) : gathering_(gathering) {}

  void ChangeCompleted(TimePoint at);
  // `busy_until`: no load before it (a file still being written); none when no
  // file is busy. True when a load is due at `now`, which then counts as made.
  bool TakeDueLoad(TimePoint now, std::optional<TimePoint> busy_until);
  // When the waiting change falls due; none when no change waits.
  std::optional<TimePoint> Deadline(std::optional<TimePoint> busy_until) const;

 private:
  Duration gathering_;
  std::optional<TimePoint> last_change_;  // of the changes not loaded yet
  std::optional<TimePoint> last_load_;
};

}  // namespace host
