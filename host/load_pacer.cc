/*
 * Holds the latest completed change until its deadline passes; taking the load clears it.
 */
#include "host/load_pacer.h"

#include <algorithm>

namespace host {

void LoadPacer::ChangeCompleted(TimePoint at) { last_change_ = last_change_ ? std::max(*last_change_, at) : at; }

bool LoadPacer::TakeDueLoad(TimePoint now, std::optional<TimePoint> busy_until) {
  const std::optional<TimePoint> due = Deadline(busy_until);
  if (!due || now < *due) return false;
  last_change_.reset();
  last_load_ = now;
  return true;
}

std::optional<LoadPacer::TimePoint> LoadPacer::Deadline(std::optional<TimePoint> busy_until) const {
  if (!last_change_) return std::nullopt;
  // The latest limit wins: with 200 ms gathering, a change at 1000 and a load at 900 fall due at
  // 1400, not 1200.
  TimePoint due = *last_change_ + gathering_;
  if (last_load_) due = std::max(due, *last_load_ + kSpacing);
  if (busy_until) due = std::max(due, *busy_until);
  return due;
}

}  // namespace host
