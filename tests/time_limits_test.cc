/*
 * Checks the deadline arithmetic of board::TimeLimits without waiting: a test hands it a start
 * point and later instants as plain values, then compares the deadline, the limit that ran out and
 * the wording shown to the caller. The instants come from At(), which counts milliseconds from one
 * fixed start, except where the longest limit is measured against the real clock. RunOut() takes
 * the current time as an argument, so the order of calls matters only around TakeKey(), which
 * moves the idle deadline.
 */
#include "board/time_limits.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using board::TimeLimits;
using std::chrono::milliseconds;
using Clock = TimeLimits::Clock;
using Limit = TimeLimits::Limit;

// Away from the clock's zero, so a deadline counted from zero instead of from the start would not
// match.
const Clock::time_point kStart = Clock::time_point{} + std::chrono::hours(5);
Clock::time_point At(int ms) { return kStart + milliseconds(ms); }

TEST(TimeLimits, EachRunsOutAtItsTimeAndTheTimeLeftComesFirst) {
  const struct {
    const char* name;
    TimeLimits::Minutes time_left;
    TimeLimits::Minutes idle;
    std::optional<Clock::time_point> deadline;
    // When both limits end at the same instant, 3'000 ms in the table, the time left is the one
    // reported.
    std::optional<Limit> at_deadline;
  } cases[] = {
      {"neither", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"time left", milliseconds(60'000), std::nullopt, At(60'000), Limit::kTimeLeft},
      {"idle", std::nullopt, milliseconds(3'000), At(3'000), Limit::kIdle},
      {"idle first", milliseconds(60'000), milliseconds(3'000), At(3'000), Limit::kIdle},
      {"time left first", milliseconds(2'000), milliseconds(3'000), At(2'000), Limit::kTimeLeft},
      {"both at once", milliseconds(3'000), milliseconds(3'000), At(3'000), Limit::kTimeLeft},
      {"none left", milliseconds(0), std::nullopt, At(0), Limit::kTimeLeft},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    const TimeLimits limits(t.time_left, t.idle, kStart);
    EXPECT_EQ(limits.any(), t.deadline.has_value());
    EXPECT_EQ(limits.Deadline(), t.deadline);
    if (!t.deadline) {
      EXPECT_EQ(limits.RunOut(At(1'000'000'000)), std::nullopt);
      continue;
    }
    // The deadline itself counts as run out: with 3'000 ms, 2'999 gives nothing and 3'000 gives
    // the limit.
    EXPECT_EQ(limits.RunOut(*t.deadline - milliseconds(1)), std::nullopt);
    EXPECT_EQ(limits.RunOut(*t.deadline), t.at_deadline);
  }
}

TEST(TimeLimits, AKeyRestartsTheIdleCountButNotTheTimeLeft) {
  TimeLimits limits(milliseconds(10'000), milliseconds(3'000), kStart);
  limits.TakeKey(At(2'000));
  EXPECT_EQ(limits.Deadline(), At(5'000));
  EXPECT_EQ(limits.RunOut(At(4'999)), std::nullopt);
  EXPECT_EQ(limits.RunOut(At(5'000)), Limit::kIdle);

  // The key at 8'000 comes after the idle end of 7'000 and still restarts the count. Idle would
  // now end at 11'000, so the unmoved 10'000 of the time left comes first.
  limits.TakeKey(At(4'000));
  limits.TakeKey(At(8'000));
  EXPECT_EQ(limits.Deadline(), At(10'000));
  EXPECT_EQ(limits.RunOut(At(9'999)), std::nullopt);
  EXPECT_EQ(limits.RunOut(At(10'000)), Limit::kTimeLeft);
}

TEST(TimeLimits, TheLongestLimitAHostCanGiveNeverRunsOutAndLeavesTheClockWhole) {
  // About 1.29e20 nanoseconds, more than a 64-bit count holds, so adding it unchecked to a
  // nanosecond clock would overflow. The LL keeps this product itself out of int.
  const milliseconds longest(2147483647LL * 60'000);
  const TimeLimits limits(longest, longest, Clock::now());
  ASSERT_TRUE(limits.Deadline());
  EXPECT_GT(*limits.Deadline(), Clock::now() + std::chrono::hours(24 * 365));
  EXPECT_EQ(limits.RunOut(Clock::now() + std::chrono::hours(24 * 365)), std::nullopt);
}

TEST(TimeLimits, TheLineSaysWhichLimitRanOutAndForHowLong) {
  const auto idle_line = [](int ms) { return TimeLimits(std::nullopt, milliseconds(ms), kStart).Line(Limit::kIdle); };
  EXPECT_EQ(TimeLimits(milliseconds(5), std::nullopt, kStart).Line(Limit::kTimeLeft),
            "Your time is up; returning to system");
  EXPECT_EQ(idle_line(180'000), "No key for 3 minutes; returning to system");
  EXPECT_EQ(idle_line(3'000), "No key for 3 seconds; returning to system");

  const struct {
    // Whole minutes are given in minutes, even 1'440 of them; 90'000 ms is not whole and stays in
    // seconds. Fractions are rounded to one decimal, so 1'550 ms reads 1.6.
    int ms;
    const char* text;
  } lengths[] = {
      {60'000, "1 minute"},   {120'000, "2 minutes"}, {90'000, "90 seconds"},
      {30'000, "30 seconds"}, {1'000, "1 second"},    {600, "0.6 seconds"},
      {1'550, "1.6 seconds"}, {0, "0 seconds"},       {1'440 * 60'000, "1440 minutes"},
  };
  for (const auto& length : lengths) EXPECT_EQ(board::LengthForCaller(milliseconds(length.ms)), length.text);
}

}  // namespace
