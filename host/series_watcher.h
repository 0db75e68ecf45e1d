#pragma once

#include <chrono>
#include <optional>

namespace host {

// Tells when the series files of the working directory have changed and the
// change is complete, so that they may be loaded again. The key wait watches its
// descriptor and sleeps no later than its deadline, then asks whether a load is due.
class SeriesWatcher {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~SeriesWatcher() = default;
  // Turns readable when something happened to the files; none where the watcher polls.
  virtual std::optional<int> Descriptor() const = 0;
  // When the watcher wants to be asked again (a poll, or a load falling due) even
  // if the descriptor stays quiet; none while it waits on the descriptor alone.
  virtual std::optional<Clock::time_point> Deadline() const = 0;
  // Takes in what happened up to `now`. True when the series are to be loaded now;
  // the load then counts as made at `now`.
  virtual bool TakeDueLoad(Clock::time_point now) = 0;
};

}  // namespace host
