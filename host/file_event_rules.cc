/*
 * Turns the stream of directory events into a stage per file and tells the pacer when a change is
 * complete. Take moves a file through its stages, and Complete settles it again. TakeDueLoad and
 * Deadline both pass the pacer the time from BusyUntil, so an unfinished write in one file holds
 * back the load for all of them.
 */
#include "host/file_event_rules.h"

#include <algorithm>

namespace host {
namespace {

using TimePoint = FileEventRules::TimePoint;

void Later(std::optional<TimePoint>& latest, TimePoint candidate) {
  latest = latest ? std::max(*latest, candidate) : candidate;
}

}  // namespace

void FileEventRules::Take(std::size_t file_index, FileEvent event, TimePoint now) {
  FileState& file = files_.at(file_index);
  switch (event) {
    case FileEvent::kCreated:
      file = FileState{Stage::kCreated, 0, false, now, now};
      return;
    case FileEvent::kOpened:
      if (file.stage == Stage::kSettled) return;  // a reader, or a writer whose close will tell
      file.stage = Stage::kCreatedOpen;
      // Counted only since the create, so a creator and one reader make 2 and the second unwritten
      // close completes the file.
      ++file.openers;
      file.last_activity = now;
      return;
    case FileEvent::kModified:
      file.written = true;
      file.last_activity = now;
      return;
    case FileEvent::kClosedUnwritten:
      // A reader's close says nothing, unless it is the last of those who held a new file.
      if (file.stage == Stage::kCreatedOpen && --file.openers <= 0) Complete(file, now);
      return;
    case FileEvent::kClosedAfterWriting:
    case FileEvent::kRemoved:
    case FileEvent::kMovedIn:
    case FileEvent::kMovedOut:
      Complete(file, now);
      return;
  }
}

void FileEventRules::TakeLostEvents(TimePoint now) {
  // A close may be among the lost events, and a stage or count kept from before would wait for it.
  for (FileState& file : files_) file = FileState{};
  pacer_.ChangeCompleted(now);
}

bool FileEventRules::TakeDueLoad(TimePoint now) {
  // A create that no open followed in time was made without one, and is complete.
  for (FileState& file : files_) {
    if (file.stage == Stage::kCreated && now >= file.created + kGathering) Complete(file, file.created);
  }
  return pacer_.TakeDueLoad(now, BusyUntil());
}

std::optional<TimePoint> FileEventRules::Deadline() const {
  // The pacer has not yet been told of a file still in kCreated, so the end of its wait is added
  // here.
  std::optional<TimePoint> deadline = pacer_.Deadline(BusyUntil());
  for (const FileState& file : files_) {
    if (file.stage != Stage::kCreated) continue;
    const TimePoint complete = file.created + kGathering;
    deadline = deadline ? std::min(*deadline, complete) : complete;
  }
  return deadline;
}

void FileEventRules::Complete(FileState& file, TimePoint at) {
  file = FileState{};
  pacer_.ChangeCompleted(at);
}

std::optional<TimePoint> FileEventRules::BusyUntil() const {
  std::optional<TimePoint> until;
  for (const FileState& file : files_) {
    if (file.stage == Stage::kCreated) Later(until, file.created + kGathering);
    // A write at 200 ms holds loads until 700 ms; a further write at 600 ms moves that to 1100 ms.
    if (file.written || file.stage == Stage::kCreatedOpen) Later(until, file.last_activity + kWriterQuiet);
  }
  return until;
}

}  // namespace host
