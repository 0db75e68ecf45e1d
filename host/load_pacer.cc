#include "host/load_pacer.h"

#include <algorithm>

namespace host {

void LoadPacer::ChangeCompleted(TimePoint at) { first_change_ = first_change_ ? std::min(*first_change_, at) : at; }

bool LoadPacer::TakeDueLoad(TimePoint now, std::optional<TimePoint> busy_until) {
  const std::optional<TimePoint> due = Deadline(busy_until);
  if (!due || now < *due) return false;
  first_change_.reset();
  last_load_ = now;
  return true;
}

std::optional<LoadPacer::TimePoint> LoadPacer::Deadline(std::optional<TimePoint> busy_until) const {
  if (!first_change_) return std::nullopt;
  TimePoint due = *first_change_ + gathering_;
  if (last_load_) due = std::max(due, *last_load_ + kSpacing);
  if (busy_until) due = std::max(due, *busy_until);
  return due;
}

}  // namespace host
