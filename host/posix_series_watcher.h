#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/series_watcher.h"

namespace host {

// Watches the series files named `dos_names` (matched without regard to case) in
// `directory`: through inotify where the system has it, else by polling. `now`:
// when the files stand as the first load finds them.
std::unique_ptr<SeriesWatcher> WatchSeriesFiles(const std::string& directory, const std::vector<std::string>& dos_names,
                                                SeriesWatcher::Clock::time_point now);

}  // namespace host
