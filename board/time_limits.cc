/*
 * Works out when a caller's stay ends and words the line that says so. Deadline gives the moment a
 * wait may last to, RunOut tests the same sums against a given time, and Line names the limit
 * found. The idle end follows the last key, the other stays fixed.
 */
#include "board/time_limits.h"

#include <algorithm>

namespace board {
namespace {

using std::chrono::milliseconds;

// Beyond this a limit cannot run out in any run, and a time point would overflow.
constexpr milliseconds kLongestLimit = std::chrono::hours(24 * 365 * 10);

constexpr std::string_view kEnding = "; returning to system";

TimeLimits::Minutes Bounded(TimeLimits::Minutes limit) {
  if (!limit) return std::nullopt;
  // Capped here once, so the later sums of time point and length need no check.
  return std::min(*limit, kLongestLimit);
}

std::string Counted(long long count, std::string_view unit) {
  return std::to_string(count) + " " + std::string(unit) + (count == 1 ? "" : "s");
}

}  // namespace

TimeLimits::TimeLimits(Minutes time_left, Minutes idle, Clock::time_point started)
    : time_left_(Bounded(time_left)), idle_(Bounded(idle)), started_(started), last_key_(started) {}

std::optional<TimeLimits::Clock::time_point> TimeLimits::IdleEnds() const {
  if (!idle_) return std::nullopt;
  return last_key_ + *idle_;
}

std::optional<TimeLimits::Clock::time_point> TimeLimits::Deadline() const {
  const std::optional<Clock::time_point> idle_ends = IdleEnds();
  if (!time_left_) return idle_ends;
  const Clock::time_point time_ends = started_ + *time_left_;
  return idle_ends ? std::min(time_ends, *idle_ends) : time_ends;
}

std::optional<TimeLimits::Limit> TimeLimits::RunOut(Clock::time_point now) const {
  // Inclusive, so a wait that wakes exactly at Deadline() finds its limit run out.
  if (time_left_ && now >= started_ + *time_left_) return Limit::kTimeLeft;
  if (const std::optional<Clock::time_point> idle_ends = IdleEnds(); idle_ends && now >= *idle_ends) {
    return Limit::kIdle;
  }
  return std::nullopt;
}

std::string TimeLimits::Line(Limit limit) const {
  if (limit == Limit::kTimeLeft) return "Your time is up" + std::string(kEnding);
  return "No key for " + LengthForCaller(idle_.value_or(milliseconds(0))) + std::string(kEnding);
}

std::string LengthForCaller(milliseconds length) {
  const long long ms = length.count();
  // 90'000 ms is no whole number of minutes and falls through to "90 seconds".
  if (ms >= 60'000 && ms % 60'000 == 0) return Counted(ms / 60'000, "minute");
  if (ms % 1'000 == 0) return Counted(ms / 1'000, "second");
  // A fraction of a second, to the nearest tenth: "0.6 seconds".
  const long long tenths = (ms + 50) / 100;
  // Rounding may carry into the whole part: 1'970 ms gives 20 tenths, "2.0 seconds".
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " seconds";
}

}  // namespace board
