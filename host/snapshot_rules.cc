/*
 * Compares each new snapshot with the one last seen and the one last complete, and tells the pacer
 * once a change has settled.
 */
#include "host/snapshot_rules.h"

#include <algorithm>
#include <cassert>

namespace host {

SnapshotRules::SnapshotRules(std::span<const FileSnapshot> first, TimePoint now) {
  files_.reserve(first.size());
  for (const FileSnapshot& snapshot : first) files_.push_back(File{snapshot, snapshot, now});
}

void SnapshotRules::Observe(std::span<const FileSnapshot> snapshots, TimePoint now) {
  assert(snapshots.size() == files_.size());
  for (std::size_t i = 0; i < files_.size(); ++i) {
    File& file = files_[i];
    // A difference restarts the stable time: changed at 0 ms and again at 300, a file completes no
    // earlier than 800. One that returns to its complete snapshot reports no change.
    if (snapshots[i] != file.seen) {
      file.seen = snapshots[i];
      file.seen_since = now;
    } else if (file.seen != file.complete && now - file.seen_since >= kStable) {
      file.complete = file.seen;
      pacer_.ChangeCompleted(now);
    }
  }
}

std::optional<SnapshotRules::TimePoint> SnapshotRules::BusyUntil() const {
  std::optional<TimePoint> until;
  for (const File& file : files_) {
    if (file.seen == file.complete) continue;
    const TimePoint stable = file.seen_since + kStable;
    // The latest time counts, since one unsettled file holds back the load.
    until = until ? std::max(*until, stable) : stable;
  }
  return until;
}

}  // namespace host
