#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/file_event_rules.h"
#include "host/series_watcher.h"

namespace host {

// Watches the series files of a directory through inotify: the kernel queues what
// happens to them on the descriptor as it happens, and the events decide.
class PosixInotifyWatcher final : public SeriesWatcher {
 public:
  // `dos_names`: the series files' names, matched without regard to case. Nothing
  // where the system has no inotify or will not watch the directory.
  static std::unique_ptr<PosixInotifyWatcher> Open(const std::string& directory,
                                                   const std::vector<std::string>& dos_names);
  ~PosixInotifyWatcher() override;
  PosixInotifyWatcher(const PosixInotifyWatcher&) = delete;
  PosixInotifyWatcher& operator=(const PosixInotifyWatcher&) = delete;

  std::optional<int> Descriptor() const override { return descriptor_; }
  std::optional<Clock::time_point> Deadline() const override { return rules_.Deadline(); }
  bool TakeDueLoad(Clock::time_point now) override;

 private:
  PosixInotifyWatcher(int descriptor, std::vector<std::string> upper_names);
  void ReadEvents(Clock::time_point now);
  void TakeEvent(std::uint32_t mask, std::string_view name, Clock::time_point now);

  int descriptor_;
  std::vector<std::string> upper_names_;
  FileEventRules rules_;
};

}  // namespace host
