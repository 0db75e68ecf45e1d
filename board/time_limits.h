#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace board {

// The limits a host may set on the caller's stay: the time left, counted from the
// start of the door, and the idle limit, counted from the last key (from the start
// before the first).
class TimeLimits {
 public:
  using Clock = std::chrono::steady_clock;
  using Minutes = std::optional<std::chrono::milliseconds>;
  enum class Limit { kTimeLeft, kIdle };

  TimeLimits(Minutes time_left, Minutes idle, Clock::time_point started);

  bool any() const { return time_left_ || idle_; }
  void TakeKey(Clock::time_point at) { last_key_ = at; }
  // When the first of them runs out; none without limits.
  std::optional<Clock::time_point> Deadline() const;
  // The limit that has run out by `now`, the time left before the idle limit.
  std::optional<Limit> RunOut(Clock::time_point now) const;
  // What the board's last row tells the caller when `limit` has run out.
  std::string Line(Limit limit) const;

 private:
  std::optional<Clock::time_point> IdleEnds() const;

  Minutes time_left_;
  Minutes idle_;
  Clock::time_point started_;
  Clock::time_point last_key_;
};

// "3 minutes", "1 minute", "30 seconds", "0.5 seconds": a length as a caller reads it.
std::string LengthForCaller(std::chrono::milliseconds length);

}  // namespace board
