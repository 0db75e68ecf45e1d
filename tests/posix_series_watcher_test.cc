/*
 * Checks when a watcher says the series files are due for a load: first over inotify, then by
 * polling, and last which of the two is chosen for a directory. The timing tests change real files
 * but hand TakeDueLoad times made by At, so minutes pass without a wait. A change counts only from
 * the call that takes it in, which is why a call that returns false comes before the one that
 * returns true. Within a test the times never go back.
 */
#include "host/posix_series_watcher.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "board/quote_loading.h"
#include "host/posix_inotify_watcher.h"
#include "host/posix_polling_watcher.h"
#include "support/temp_directory.h"

namespace {

using Clock = host::SeriesWatcher::Clock;
using std::chrono::milliseconds;

// This record and the next are both 46 bytes long, so putting one in place of the other leaves a
// file's size as it was; the polling test with the rename depends on that.
const std::string kRecord = "941230,456.35,457.00,455.10,456.20,1000,2000\r\n";
const std::string kNewRecord = "941231,457.35,458.00,456.10,457.20,1100,2100\r\n";

// The watcher's own times: it is told the time, so none of these waits.
const Clock::time_point kStart = Clock::now();
Clock::time_point At(int ms) { return kStart + milliseconds(ms); }

std::vector<std::string> SeriesNames() {
  const auto names = board::SeriesFileNames();
  return {names.begin(), names.end()};
}

// The six files as a feed leaves them, Ts.ASC and tr.ASC in lower case.
struct SeriesDirectory {
  SeriesDirectory() {
    // Two names differ in case from the others, so a watcher has to find ts.asc and tr.asc as well
    // as the upper-case files.
    for (const char* name : {"SP.ASC", "ts.asc", "TB.ASC", "tr.asc", "ED.ASC", "MB.ASC"}) drive.Write(name, kRecord);
  }
  std::string Path(const std::string& name) const { return (drive.path() / name).string(); }
  std::string directory() const { return drive.path().string(); }
  testing_host::TempDirectory drive;
};

// Writes `contents` through a descriptor the caller closes.
int OpenForWriting(const std::string& path, int flags) {
  // The mode counts only when `flags` has O_CREAT. A failed open is recorded but does not stop the
  // test, and the caller gets the negative descriptor.
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | flags, 0644);
  if (fd < 0) ADD_FAILURE() << "cannot open " << path;
  return fd;
}
void WriteBytes(int fd, const std::string& bytes) {
  // A short write fails here too. The ASSERT leaves only this helper, not the test that called it.
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

std::unique_ptr<host::PosixInotifyWatcher> OpenInotify(const SeriesDirectory& files) {
  std::unique_ptr<host::PosixInotifyWatcher> watcher =
      host::PosixInotifyWatcher::Open(files.directory(), SeriesNames());
  // This records the failure but returns null all the same, so each caller asserts on the result
  // before using it.
  if (watcher == nullptr) ADD_FAILURE() << "no inotify on this system";
  return watcher;
}

struct Update {
  const char* what;
  std::function<void(SeriesDirectory&)> make;
  // True if the change must give exactly one load, false if it must give none.
  bool loads;
};

TEST(PosixInotifyWatcher, LoadsOnceForEachCompleteChangeOfASeriesFile) {
  const std::vector<Update> updates{
      {"a new file renamed over SP.ASC",
       [](SeriesDirectory& d) {
         // SP.NEW is not a series name; it is the rename that puts a complete file in the place of
         // SP.ASC.
         d.drive.Write("SP.NEW", kNewRecord);
         std::filesystem::rename(d.Path("SP.NEW"), d.Path("SP.ASC"));
       },
       true},
      {"ts.asc rewritten and closed",
       [](SeriesDirectory& d) {
         const int fd = OpenForWriting(d.Path("ts.asc"), O_TRUNC);
         WriteBytes(fd, kNewRecord);
         close(fd);
       },
       true},
      {"MB.ASC removed", [](SeriesDirectory& d) { std::filesystem::remove(d.Path("MB.ASC")); }, true},
      {"TB.ASC renamed away", [](SeriesDirectory& d) { std::filesystem::rename(d.Path("TB.ASC"), d.Path("TB.OLD")); },
       true},
      {"a new ED.ASC made as a link",
       [](SeriesDirectory& d) {
         // The removal and the new link are both taken in by the same call below, so together they
         // are one load, not two.
         std::filesystem::remove(d.Path("ED.ASC"));
         d.drive.Write("ED.NEW", kNewRecord);
         std::filesystem::create_hard_link(d.Path("ED.NEW"), d.Path("ED.ASC"));
       },
       true},
      {"SP.ASC read", [](SeriesDirectory& d) { (void)d.drive.Read("SP.ASC"); }, false},
      {"SP.ASC's mode changed",
       [](SeriesDirectory& d) {
         std::filesystem::permissions(d.Path("SP.ASC"), std::filesystem::perms::owner_read,
                                      std::filesystem::perm_options::remove);
       },
       false},
      {"another file of the directory written", [](SeriesDirectory& d) { d.drive.Write("SP.ASC.TMP", kNewRecord); },
       false},
  };
  for (const Update& update : updates) {
    SCOPED_TRACE(update.what);
    // Each update gets a fresh directory, filled before the watcher opens, so neither the six
    // first writes nor an earlier update can count as a change.
    SeriesDirectory files;
    const auto watcher = OpenInotify(files);
    ASSERT_NE(watcher, nullptr);
    ASSERT_TRUE(watcher->Descriptor().has_value());
    update.make(files);
    // The kernel has queued the events by the time the call that caused them
    // returns; they count from when the watcher takes them in.
    EXPECT_FALSE(watcher->TakeDueLoad(At(0)));
    // One second is past both the gathering time and the spacing between loads, so a load not due
    // by now is not coming.
    EXPECT_EQ(watcher->TakeDueLoad(At(1000)), update.loads);
    // With nothing pending there is no time to wake up for, whether the load was just taken or
    // never came.
    EXPECT_FALSE(watcher->Deadline().has_value());
    EXPECT_FALSE(watcher->TakeDueLoad(At(10000)));
  }
}

TEST(PosixInotifyWatcher, AFileIsLoadedWhenItsWriterClosesItNotWhileItWrites) {
  SeriesDirectory files;
  const auto watcher = OpenInotify(files);
  ASSERT_NE(watcher, nullptr);
  const int fd = OpenForWriting(files.Path("TB.ASC"), O_TRUNC);
  // The first 20 bytes end in the middle of the record, after 458.00, so a load at this point
  // would find it cut short.
  WriteBytes(fd, kNewRecord.substr(0, 20));
  EXPECT_FALSE(watcher->TakeDueLoad(At(0)));
  EXPECT_FALSE(watcher->TakeDueLoad(At(60000)));  // however long the writer takes
  WriteBytes(fd, kNewRecord.substr(20));
  EXPECT_FALSE(watcher->TakeDueLoad(At(120000)));
  close(fd);
  EXPECT_FALSE(watcher->TakeDueLoad(At(120000)));  // the close, then a moment to gather
  // The gathering time runs from the call that took in the close, not from the first write two
  // minutes before.
  EXPECT_EQ(watcher->Deadline(), At(120000) + host::FileEventRules::kGathering);
  EXPECT_TRUE(watcher->TakeDueLoad(*watcher->Deadline()));
}

TEST(PosixInotifyWatcher, AFileItsWriterCreatesIsLoadedAtTheCloseNotTheCreate) {
  SeriesDirectory files;
  // Removed before the watcher opens, so the removal itself is not a change that would load.
  std::filesystem::remove(files.Path("SP.ASC"));
  const auto watcher = OpenInotify(files);
  ASSERT_NE(watcher, nullptr);
  // O_EXCL makes the open fail if the file is still there, so this is sure to be a create.
  const int fd = OpenForWriting(files.Path("SP.ASC"), O_CREAT | O_EXCL);
  EXPECT_FALSE(watcher->TakeDueLoad(At(0)));
  EXPECT_FALSE(watcher->TakeDueLoad(At(60000)));  // created, nothing written yet
  WriteBytes(fd, kNewRecord);
  EXPECT_FALSE(watcher->TakeDueLoad(At(120000)));
  close(fd);
  EXPECT_FALSE(watcher->TakeDueLoad(At(120000)));
  EXPECT_TRUE(watcher->TakeDueLoad(At(121000)));
}

TEST(PosixInotifyWatcher, ChangesCloseTogetherAreOneLoad) {
  SeriesDirectory files;
  const auto watcher = OpenInotify(files);
  ASSERT_NE(watcher, nullptr);
  files.drive.Write("SP.ASC", kNewRecord);
  EXPECT_FALSE(watcher->TakeDueLoad(At(0)));
  EXPECT_TRUE(watcher->TakeDueLoad(At(25)));
  // Four files change after the load at 25 ms, and all of them are taken in by the call at 100 ms.
  for (const char* name : {"TB.ASC", "ED.ASC", "SP.ASC", "MB.ASC"}) files.drive.Write(name, kNewRecord);
  EXPECT_FALSE(watcher->TakeDueLoad(At(100)));
  // The spacing since the last load decides here, not the gathering time: the load at 25 ms puts
  // the next one off to 525 ms.
  EXPECT_EQ(watcher->Deadline(), At(25) + host::LoadPacer::kSpacing);
  EXPECT_TRUE(watcher->TakeDueLoad(At(525)));
  EXPECT_FALSE(watcher->TakeDueLoad(At(5000)));
}

TEST(PosixPollingWatcher, LoadsOnceAFileHasStayedTheSameForHalfASecond) {
  SeriesDirectory files;
  // The watcher is made before the write, so it has the old state of the files to compare with.
  host::PosixPollingWatcher watcher(files.directory(), SeriesNames(), At(0));
  EXPECT_FALSE(watcher.Descriptor().has_value());
  EXPECT_EQ(watcher.Deadline(), At(100));  // the next poll
  // Two records make 92 bytes in place of 46, so the change shows in the size even if the file
  // times are coarse.
  files.drive.Write("ts.asc", kNewRecord + kRecord);
  EXPECT_FALSE(watcher.TakeDueLoad(At(50)));   // before the poll: not looked at yet
  EXPECT_FALSE(watcher.TakeDueLoad(At(100)));  // seen changed
  // Seen changed at 100 ms, the file has been the same for only 400 ms here; at 600 ms the half
  // second is full.
  EXPECT_FALSE(watcher.TakeDueLoad(At(500)));
  EXPECT_TRUE(watcher.TakeDueLoad(At(600)));
  EXPECT_FALSE(watcher.TakeDueLoad(At(2000)));
}

TEST(PosixPollingWatcher, AFileThatKeepsGrowingIsNotLoadedUntilItStops) {
  SeriesDirectory files;
  host::PosixPollingWatcher watcher(files.directory(), SeriesNames(), At(0));
  const int fd = OpenForWriting(files.Path("TB.ASC"), O_APPEND);
  int ms = 100;
  // The 46 bytes are polled for at 100, 200 and so on to 4600 ms, and each one starts the half
  // second again. So there is no load yet at 5000 ms, but there is at 5100.
  for (const char byte : kNewRecord) {
    WriteBytes(fd, std::string(1, byte));
    EXPECT_FALSE(watcher.TakeDueLoad(At(ms))) << "at " << ms << " ms";
    ms += 100;
  }
  close(fd);
  // Last seen changed at the poll after the last byte.
  const int last_change = ms - 100;
  EXPECT_FALSE(watcher.TakeDueLoad(At(last_change + 400)));
  EXPECT_TRUE(watcher.TakeDueLoad(At(last_change + 500)));
}

TEST(PosixPollingWatcher, AnotherFileRenamedOverOneOfTheSameSizeAndTimeIsAChange) {
  SeriesDirectory files;
  host::PosixPollingWatcher watcher(files.directory(), SeriesNames(), At(0));
  files.drive.Write("SP.NEW", kNewRecord);
  struct stat old {};
  ASSERT_EQ(stat(files.Path("SP.ASC").c_str(), &old), 0);
  // With the old file's times copied and the size equal, a watcher that compared only size and
  // modification time would miss the rename.
  const timespec times[2] = {old.st_atim, old.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, files.Path("SP.NEW").c_str(), times, 0), 0);
  std::filesystem::rename(files.Path("SP.NEW"), files.Path("SP.ASC"));
  EXPECT_FALSE(watcher.TakeDueLoad(At(100)));
  EXPECT_TRUE(watcher.TakeDueLoad(At(600)));
}

TEST(WatchSeriesFiles, TakesInotifyWhereTheSystemHasIt) {
  // Asks the system directly, so that a machine without inotify skips the test instead of failing
  // it.
  const int probe = inotify_init1(IN_CLOEXEC);
  if (probe < 0) GTEST_SKIP() << "no inotify here: the watcher polls";
  close(probe);
  SeriesDirectory files;
  const std::unique_ptr<host::SeriesWatcher> watcher =
      host::WatchSeriesFiles(files.directory(), SeriesNames(), Clock::now());
  EXPECT_TRUE(watcher->Descriptor().has_value());
  const std::unique_ptr<host::SeriesWatcher> polling =
      host::WatchSeriesFiles((files.drive.path() / "missing").string(), SeriesNames(), Clock::now());
  EXPECT_FALSE(polling->Descriptor().has_value());  // a directory inotify cannot watch
}

}  // namespace
