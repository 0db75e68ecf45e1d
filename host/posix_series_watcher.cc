/*
 * Tries inotify first and falls back to polling when Open hands back null; the polling watcher
 * alone is given `now`, the moment the first load finds the files.
 */
#include "host/posix_series_watcher.h"

#include "host/posix_inotify_watcher.h"
#include "host/posix_polling_watcher.h"

namespace host {

std::unique_ptr<SeriesWatcher> WatchSeriesFiles(const std::string& directory, const std::vector<std::string>& dos_names,
                                                SeriesWatcher::Clock::time_point now) {
  if (std::unique_ptr<SeriesWatcher> inotify = PosixInotifyWatcher::Open(directory, dos_names)) return inotify;
  return std::make_unique<PosixPollingWatcher>(directory, dos_names, now);
}

}  // namespace host
