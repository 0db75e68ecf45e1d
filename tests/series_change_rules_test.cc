/*
 * Checks when a change to the series files leads to a load. The pacer gathers changes and spaces
 * the loads; the event rules follow opens, writes and closes to tell when a file is complete; the
 * snapshot rules reach the same decision by comparing repeated looks at the files. The tables run
 * on made-up times, with a helper that plays a caller asking at fixed steps and lists the moments
 * it was told to load.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/file_event_rules.h"
#include "host/file_snapshot.h"
#include "host/load_pacer.h"
#include "host/snapshot_rules.h"

namespace {

using host::FileEvent;
using host::FileSnapshot;
using Clock = host::SeriesWatcher::Clock;
using std::chrono::milliseconds;

// Lies an hour after the clock's zero, so At(0) differs from a default time point.
const Clock::time_point kStart = Clock::time_point{} + std::chrono::hours(1);
Clock::time_point At(int ms) { return kStart + milliseconds(ms); }

TEST(LoadPacer, LoadsAfterGatheringAndAtMostOncePerSpacing) {
  // The 25 ms are the time for gathering: a change completed at 0 is loaded at 25 and not before.
  host::LoadPacer pacer(milliseconds(25));
  EXPECT_FALSE(pacer.Deadline(std::nullopt).has_value());
  EXPECT_FALSE(pacer.TakeDueLoad(At(0), std::nullopt));

  pacer.ChangeCompleted(At(0));
  EXPECT_EQ(pacer.Deadline(std::nullopt), At(25));
  EXPECT_FALSE(pacer.TakeDueLoad(At(24), std::nullopt));
  EXPECT_TRUE(pacer.TakeDueLoad(At(25), std::nullopt));
  EXPECT_FALSE(pacer.TakeDueLoad(At(26), std::nullopt));  // taken

  // Three changes soon after the load are one load, half a second after it.
  for (const int ms : {100, 200, 300}) pacer.ChangeCompleted(At(ms));
  // The load was taken at 25 ms, so the spacing of 500 ms ends at 525. Gathering would be over by
  // 325 at the latest; the later moment counts.
  EXPECT_EQ(pacer.Deadline(std::nullopt), At(525));
  EXPECT_FALSE(pacer.TakeDueLoad(At(524), std::nullopt));
  EXPECT_TRUE(pacer.TakeDueLoad(At(525), std::nullopt));
  EXPECT_FALSE(pacer.Deadline(std::nullopt).has_value());

  // A busy file holds the load back.
  pacer.ChangeCompleted(At(2000));
  // Gathering ends at 2025 and the spacing is long over, so here the busy file alone sets the
  // deadline.
  EXPECT_EQ(pacer.Deadline(At(2300)), At(2300));
  EXPECT_FALSE(pacer.TakeDueLoad(At(2100), At(2300)));
  EXPECT_TRUE(pacer.TakeDueLoad(At(2300), At(2300)));
}

// One event of file 0 or 1 at a time in milliseconds; file -1 stands for lost events.
struct TimedEvent {
  // Chooses between the two ways of telling the rules: a negative number calls TakeLostEvents, and
  // the event beside it is then ignored.
  int file;
  FileEvent event;
  int ms;
};

struct EventCase {
  const char* what;
  std::vector<TimedEvent> events;
  std::vector<int> loads;  // when a caller asking every millisecond is told to load
};

// Events arrive as they come; the caller asks every millisecond for 6 s.
std::vector<int> LoadTimes(const std::vector<TimedEvent>& events) {
  // Made for two files, so the events in the table may name 0 or 1.
  host::FileEventRules rules(2);
  std::vector<int> loads;
  std::size_t next = 0;
  for (int ms = 0; ms <= 6000; ++ms) {
    // Events of a millisecond are handed over before the question for it is asked, so an event can
    // still hold back a load due at that moment. The index only moves forward, so the list must be
    // in order of time.
    for (; next < events.size() && events[next].ms <= ms; ++next) {
      if (events[next].file < 0) {
        rules.TakeLostEvents(At(ms));
      } else {
        rules.Take(static_cast<std::size_t>(events[next].file), events[next].event, At(ms));
      }
    }
    if (rules.TakeDueLoad(At(ms))) loads.push_back(ms);
  }
  return loads;
}

// A writer that writes every 100 ms from `from` to `to`, leaving the file open.
std::vector<TimedEvent> Writes(int file, int from, int to) {
  std::vector<TimedEvent> events;
  // The end is included: from 0 to 3000 makes 31 writes, the last at 3000.
  for (int ms = from; ms <= to; ms += 100) events.push_back({file, FileEvent::kModified, ms});
  return events;
}

std::vector<TimedEvent> Join(std::vector<std::vector<TimedEvent>> parts) {
  std::vector<TimedEvent> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  // The sort has to be stable, because events of the same millisecond must keep their order: a
  // create at 0 has to stay ahead of the open at 0.
  std::stable_sort(all.begin(), all.end(), [](const TimedEvent& a, const TimedEvent& b) { return a.ms < b.ms; });
  return all;
}

// A close after writing, a rename or a removal completes a change at once, and the load follows 25
// ms later. Writes alone do not ask for a load.
TEST(FileEventRules, AChangeLoadsOnceItIsCompleteAndNeverWhileItIsWritten) {
  using E = FileEvent;
  // The slow writer closes at 3000 and is loaded at 3025. Closes at 0 and 100 load at 25 and then
  // at 525, not 125, because of the spacing. A file still being written delays the other's load
  // until 500 ms after its last write, so 1000 becomes 1500. For a new file the close of a reader
  // at 60 does not count while its creator has it open; the creator's close at 300 gives 325. A
  // removal due at 25 is put off by a create at 5 and loads once, at 35.
  const std::vector<EventCase> cases{
      {"a writer's close", {{0, E::kOpened, 0}, {0, E::kModified, 0}, {0, E::kClosedAfterWriting, 20}}, {45}},
      {"a rename onto the name", {{0, E::kMovedIn, 0}}, {25}},
      {"a rename away from it", {{0, E::kMovedOut, 0}}, {25}},
      {"a removal", {{0, E::kRemoved, 0}}, {25}},
      {"a create without an open (a link)", {{0, E::kCreated, 0}}, {25}},
      {"a reader's open and close", {{0, E::kOpened, 0}, {0, E::kClosedUnwritten, 10}}, {}},
      {"a writer that never closes", Writes(0, 0, 3000), {}},
      {"a slow writer: only its close loads", Join({Writes(0, 0, 2900), {{0, E::kClosedAfterWriting, 3000}}}), {3025}},
      {"a created file loads at its creator's close, not at the create",
       Join({{{0, E::kCreated, 0}, {0, E::kOpened, 0}}, Writes(0, 1, 1001), {{0, E::kClosedAfterWriting, 2000}}}),
       {2025}},
      {"a creator that holds its new file: no load however long",
       {{0, E::kCreated, 0}, {0, E::kOpened, 0}, {0, E::kModified, 10}},
       {}},
      {"a creator's open that comes a moment after the create",
       {{0, E::kCreated, 0}, {0, E::kOpened, 10}, {0, E::kClosedAfterWriting, 800}},
       {825}},
      {"a reader of a new file closing before its creator",
       {{0, E::kCreated, 0},
        {0, E::kOpened, 0},
        {0, E::kModified, 1},
        {0, E::kOpened, 50},
        {0, E::kClosedUnwritten, 60},
        {0, E::kClosedAfterWriting, 300}},
       {325}},
      {"a new file opened without writing, then closed",
       {{0, E::kCreated, 0}, {0, E::kOpened, 0}, {0, E::kClosedUnwritten, 100}},
       {125}},
      {"a remove and a create close together are one",
       {{0, E::kRemoved, 0},
        {0, E::kCreated, 5},
        {0, E::kOpened, 5},
        {0, E::kModified, 6},
        {0, E::kClosedAfterWriting, 10}},
       {35}},
      {"two closes 100 ms apart: the second waits for the spacing",
       {{0, E::kClosedAfterWriting, 0}, {1, E::kClosedAfterWriting, 100}},
       {25, 525}},
      {"closes in a burst are one load each half second",
       {{0, E::kClosedAfterWriting, 0},
        {0, E::kClosedAfterWriting, 30},
        {1, E::kClosedAfterWriting, 60},
        {0, E::kClosedAfterWriting, 90}},
       {25, 525}},
      {"a file being written holds back the load another file asks for",
       Join({Writes(0, 0, 1000), {{1, E::kClosedAfterWriting, 50}}}),
       {1500}},
      {"lost events", {{-1, E::kOpened, 0}}, {25}},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LoadTimes(c.events), c.loads);
  }
}

// Without a deadline the caller has nothing to wake up for but the next event. The deadline
// therefore has to vanish when the open follows the create, and come back with the close.
TEST(FileEventRules, TheDeadlineIsWhenTheLoadFallsDue) {
  host::FileEventRules rules(1);
  EXPECT_FALSE(rules.Deadline().has_value());
  rules.Take(0, FileEvent::kCreated, At(0));
  EXPECT_EQ(rules.Deadline(), At(25));  // the create completes unless an open follows
  rules.Take(0, FileEvent::kOpened, At(1));
  EXPECT_FALSE(rules.Deadline().has_value());  // the creator's close will wake the wait
  rules.Take(0, FileEvent::kClosedAfterWriting, At(100));
  EXPECT_EQ(rules.Deadline(), At(125));
  // Taking the load uses it up, which is why no deadline is left afterwards.
  EXPECT_TRUE(rules.TakeDueLoad(At(125)));
  EXPECT_FALSE(rules.Deadline().has_value());
}

// Describes a file that exists; a default FileSnapshot stands for one that does not. The defaults
// for time and inode let a case change a single property and leave the others equal.
FileSnapshot Snapshot(std::int64_t size, std::int64_t modified = 1, std::uint64_t inode = 7) {
  return FileSnapshot{true, 1, inode, size, modified};
}

struct SnapshotCase {
  const char* what;
  // What a stat of files 0 and 1 shows at a moment in milliseconds.
  std::function<std::vector<FileSnapshot>(int)> files;
  std::vector<int> loads;  // when a caller polling every 100 ms is told to load
};

std::vector<int> PolledLoadTimes(const SnapshotCase& c) {
  // The snapshot at 0 is what later ones are compared with and does not itself ask for a load.
  host::SnapshotRules rules(c.files(0), At(0));
  std::vector<int> loads;
  for (int ms = 100; ms <= 6000; ms += 100) {
    // Each poll reports what it sees before asking, so a change seen in this poll can still hold
    // back the load.
    rules.Observe(c.files(ms), At(ms));
    if (rules.TakeDueLoad(At(ms))) loads.push_back(ms);
  }
  return loads;
}

// The snapshots show no close, so a change counts as complete when nothing has moved for 500 ms.
// Size, time, inode and existence each count as a change when they alone differ.
TEST(SnapshotRules, AChangeLoadsOnceItHasStayedTheSameForHalfASecond) {
  const FileSnapshot steady = Snapshot(40);
  // A change first seen at 100 loads at 600. A file that grows until 2000 loads at 2500, and
  // changes at 100 and 200 load together at 700, counted from the later one. A file that is back
  // to its old state at 200 asks for nothing, since it equals what was loaded before.
  const std::vector<SnapshotCase> cases{
      {"nothing changes",
       [&](int) {
         return std::vector{steady, steady};
       },
       {}},
      {"a new size, then still",
       [&](int ms) {
         return std::vector{ms < 100 ? steady : Snapshot(80), steady};
       },
       {600}},
      {"a new time only",
       [&](int ms) {
         return std::vector{ms < 100 ? steady : Snapshot(40, 2), steady};
       },
       {600}},
      {"another file renamed over it, same size and time",
       [&](int ms) {
         return std::vector{ms < 100 ? steady : Snapshot(40, 1, 8), steady};
       },
       {600}},
      {"removed",
       [&](int ms) {
         return std::vector{ms < 100 ? steady : FileSnapshot{}, steady};
       },
       {600}},
      {"a writer growing it until 2 s",
       [&](int ms) {
         return std::vector{Snapshot(40 + std::min(ms, 2000)), steady};
       },
       {2500}},
      {"changed and changed back before it was stable",
       [&](int ms) {
         return std::vector{ms == 100 ? Snapshot(80) : steady, steady};
       },
       {}},
      {"two files changed a poll apart are one load",
       [&](int ms) {
         return std::vector{ms < 100 ? steady : Snapshot(80), ms < 200 ? steady : Snapshot(90)};
       },
       {700}},
      {"a file still changing holds back another's load",
       [&](int ms) {
         return std::vector{ms < 100 ? steady : Snapshot(80), Snapshot(40 + std::min(ms, 1500))};
       },
       {2000}},
  };
  for (const SnapshotCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Polls come every 100 ms, so the expected times are multiples of 100, unlike those of the
    // event rules.
    EXPECT_EQ(PolledLoadTimes(c), c.loads);
  }
}

}  // namespace
