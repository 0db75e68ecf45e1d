#pragma once

#include <string>
#include <vector>

#include "host/file_snapshot.h"
#include "host/series_watcher.h"
#include "host/snapshot_rules.h"

namespace host {

// Watches the series files of a directory where the system tells nothing as it
// happens: a stat of each, a tenth of a second apart, and the snapshots decide.
class PosixPollingWatcher final : public SeriesWatcher {
 public:
  static constexpr Clock::duration kPollInterval = std::chrono::milliseconds(100);

  // `dos_names`: the series files' names, matched without regard to case as the
  // loader matches them; `now`: when the files stand as the first load finds them.
  PosixPollingWatcher(const std::string& directory, const std::vector<std::string>& dos_names, Clock::time_point now);
  ~PosixPollingWatcher() override;
  PosixPollingWatcher(const PosixPollingWatcher&) = delete;
  PosixPollingWatcher& operator=(const PosixPollingWatcher&) = delete;

  std::optional<int> Descriptor() const override { return std::nullopt; }
  std::optional<Clock::time_point> Deadline() const override;
  bool TakeDueLoad(Clock::time_point now) override;

 private:
  std::vector<FileSnapshot> TakeSnapshots() const;

  int directory_;  // -1 when it cannot be opened: every file counts as absent
  std::vector<std::string> upper_names_;
  SnapshotRules rules_;
  Clock::time_point next_poll_;
};

}  // namespace host
