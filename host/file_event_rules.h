#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "host/load_pacer.h"

namespace host {

// What the directory tells of one series file as it happens.
enum class FileEvent {
  kOpened,
  kModified,
  kClosedAfterWriting,
  kClosedUnwritten,
  kCreated,
  kRemoved,
  kMovedIn,   // renamed onto the name
  kMovedOut,  // renamed away from it
};

// When the events of the series files say a load is due. A change is complete
// when a writer closes the file, a rename lands on it or takes it away, or it is
// removed. A file created by an open is complete when its creator closes it; one
// created without an open (a link) at once. While a file is being written no load
// runs at all, unless its writer has been quiet for the writer's quiet time.
class FileEventRules {
 public:
  using TimePoint = LoadPacer::TimePoint;
  using Duration = LoadPacer::Duration;
  // Room for the events of one update (a remove and then a create, a create and
  // then its creator's open) to arrive before the load.
  static constexpr Duration kGathering = std::chrono::milliseconds(25);
  static constexpr Duration kWriterQuiet = std::chrono::milliseconds(500);

  explicit FileEventRules(std::size_t files) : files_(files) {}

  void Take(std::size_t file, FileEvent event, TimePoint now);
  // Events were lost (the queue overflowed, the directory went): any file may have changed.
  void TakeLostEvents(TimePoint now);
  bool TakeDueLoad(TimePoint now);
  std::optional<TimePoint> Deadline() const;

 private:
  enum class Stage {
    kSettled,
    kCreated,      // no open seen since the create yet
    kCreatedOpen,  // held by its creator (and whoever opened it since)
  };
  struct FileState {
    Stage stage = Stage::kSettled;
    int openers = 0;       // opens since the create that have not closed
    bool written = false;  // written to and not closed after writing since
    TimePoint created{};
    TimePoint last_activity{};
  };
  void Complete(FileState& file, TimePoint at);
  std::optional<TimePoint> BusyUntil() const;

  std::vector<FileState> files_;
  LoadPacer pacer_{kGathering};
};

}  // namespace host
