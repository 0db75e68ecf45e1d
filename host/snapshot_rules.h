#pragma once

#include <optional>
#include <span>
#include <vector>

#include "host/file_snapshot.h"
#include "host/load_pacer.h"

namespace host {

// When polled snapshots of the series files say a load is due, where the system
// tells nothing as it happens: a file's change is complete once its snapshot,
// other than the one last taken as complete, has stayed the same for the stable
// time. No load runs while a file has changed and is not yet stable.
class SnapshotRules {
 public:
  using TimePoint = LoadPacer::TimePoint;
  using Duration = LoadPacer::Duration;
  static constexpr Duration kStable = std::chrono::milliseconds(500);

  // `first`: the files as they stand before the first load.
  SnapshotRules(std::span<const FileSnapshot> first, TimePoint now);

  // One snapshot per file, in the order of the first.
  void Observe(std::span<const FileSnapshot> snapshots, TimePoint now);
  bool TakeDueLoad(TimePoint now) { return pacer_.TakeDueLoad(now, BusyUntil()); }
  std::optional<TimePoint> Deadline() const { return pacer_.Deadline(BusyUntil()); }

 private:
  struct File {
    FileSnapshot complete;  // as last taken to be complete
    FileSnapshot seen;
    TimePoint seen_since;
  };
  std::optional<TimePoint> BusyUntil() const;

  std::vector<File> files_;
  LoadPacer pacer_{Duration::zero()};
};

}  // namespace host
