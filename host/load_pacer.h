#pragma once

#include <optional>

#include "host/series_watcher.h"

namespace host {

// Turns completed changes into loads: a load a moment after the first change, so
// that the rest of its events gather, never while a file is still busy, and at
// most one per spacing, so that changes close together are one.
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
  // The first of the changes not loaded yet: gathering counts from it, so that
  // changes that never stop cannot hold every load back.
  std::optional<TimePoint> first_change_;
  std::optional<TimePoint> last_load_;
};

}  // namespace host
