/*
 * Follows the series files by looking at them at intervals. When a poll is due, TakeDueLoad lists
 * the directory, picks a host name for each wanted name, takes that file's state and hands the
 * snapshots to the rules, which decide on the load. Deadline tells the caller when to come back.
 */
#include "host/posix_polling_watcher.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include "base/ascii.h"
#include "host/name_matching.h"

namespace host {
namespace {

std::vector<std::string> UpperNames(const std::vector<std::string>& names) {
  std::vector<std::string> upper;
  for (const std::string& name : names) upper.push_back(base::ToUpper(name));
  return upper;
}

// The host name the loader would open for each DOS name, by the same choice.
std::vector<std::optional<std::string>> ChosenNames(int directory, const std::vector<std::string>& upper_names) {
  std::vector<NameMatch> matches(upper_names.begin(), upper_names.end());
  // A new open of the directory, since closedir closes the descriptor it was given and each
  // listing must start from the beginning; the caller's descriptor stays open for later polls.
  const int listed = openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (DIR* listing = listed < 0 ? nullptr : fdopendir(listed)) {
    while (const dirent* entry = readdir(listing)) {
      for (NameMatch& match : matches) match.Consider(entry->d_name);
    }
    closedir(listing);
  } else if (listed >= 0) {
    close(listed);
  }
  std::vector<std::optional<std::string>> chosen;
  for (const NameMatch& match : matches) chosen.push_back(match.chosen());
  return chosen;
}

FileSnapshot SnapshotOf(int directory, const std::optional<std::string>& name) {
  struct stat status {};
  // A file that vanishes between the listing and this call gives the same empty snapshot as a name
  // without a match.
  if (!name || fstatat(directory, name->c_str(), &status, 0) != 0) return FileSnapshot{};
  // The time becomes one number of nanoseconds: 2 s and 5 ns give 2000000005.
  return FileSnapshot{true, static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
                      static_cast<std::int64_t>(status.st_size),
                      static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

}  // namespace

// The first snapshots need directory_ and upper_names_, so both must be declared before rules_.
PosixPollingWatcher::PosixPollingWatcher(const std::string& directory, const std::vector<std::string>& dos_names,
                                         Clock::time_point now)
    : directory_(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
      upper_names_(UpperNames(dos_names)),
      rules_(TakeSnapshots(), now),
      next_poll_(now + kPollInterval) {}

PosixPollingWatcher::~PosixPollingWatcher() {
  if (directory_ >= 0) close(directory_);
}

std::optional<SeriesWatcher::Clock::time_point> PosixPollingWatcher::Deadline() const {
  const std::optional<Clock::time_point> due = rules_.Deadline();
  return due ? std::min(*due, next_poll_) : next_poll_;
}

bool PosixPollingWatcher::TakeDueLoad(Clock::time_point now) {
  if (now >= next_poll_) {
    rules_.Observe(TakeSnapshots(), now);
    // Counted from now, so a late call leads to one poll, not to several that catch up.
    next_poll_ = now + kPollInterval;
  }
  return rules_.TakeDueLoad(now);
}

std::vector<FileSnapshot> PosixPollingWatcher::TakeSnapshots() const {
  // One snapshot per name, in the order of the names, and all of them empty when the directory did
  // not open.
  std::vector<FileSnapshot> snapshots(upper_names_.size());
  if (directory_ < 0) return snapshots;
  const std::vector<std::optional<std::string>> chosen = ChosenNames(directory_, upper_names_);
  for (std::size_t i = 0; i < chosen.size(); ++i) snapshots[i] = SnapshotOf(directory_, chosen[i]);
  return snapshots;
}

}  // namespace host
