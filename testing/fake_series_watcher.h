#pragma once

#include <optional>

#include "host/series_watcher.h"

namespace testing_host {

// A watcher told by the test when a load is due.
class FakeSeriesWatcher final : public host::SeriesWatcher {
 public:
  bool due = false;  // the next TakeDueLoad's answer; taken by it
  std::optional<int> descriptor;
  std::optional<Clock::time_point> deadline;
  int asked = 0;

  std::optional<int> Descriptor() const override { return descriptor; }
  std::optional<Clock::time_point> Deadline() const override { return deadline; }
  bool TakeDueLoad(Clock::time_point) override {
    ++asked;
    const bool answer = due;
    due = false;
    return answer;
  }
};

}  // namespace testing_host
