/*
 * Checks that a request to watch the files is turned down where no screen is shown. The rule is
 * first called directly, then the program is run with its output redirected.
 */
#include "frame/route_refusal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/child_process.h"

namespace {

const std::string kWatchRefused =
    "qtboard: option '--watch' needs a screen, and this caller gets plain text (output redirected, or ASCII "
    "emulation)";

TEST(RouteRefusal, OnlyAWatchOnThePlainRouteIsRefused) {
  frame::DoorSettings watch;
  watch.watch = true;
  // Both time limits are set here: they work on plain text as well, so they must not bring a
  // refusal.
  frame::DoorSettings limits;
  limits.idle = std::chrono::milliseconds(3'000);
  limits.time_left = std::chrono::milliseconds(60'000);

  const std::optional<frame::Refusal> refused = frame::RouteRefusal(watch, /*output_shows_screen=*/false);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->line, kWatchRefused);
  EXPECT_FALSE(frame::RouteRefusal(watch, true));
  EXPECT_FALSE(frame::RouteRefusal(limits, false));
  EXPECT_FALSE(frame::RouteRefusal(frame::DoorSettings{}, false));
}

TEST(RouteRefusal, WatchWithStandardOutputRedirectedIsOneLineExit2AndNothingDrawn) {
  const testing_host::ChildOutcome run =
      testing_host::RunProgramWithArguments({"--watch", "--idle", "1"}, "q", QTBOARD_SOURCE_DIR "/examples");
  EXPECT_EQ(run.exit_code, 2);
  // The refusal goes to standard error alone, and standard output stays empty because the program
  // stops before drawing.
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.error_output, kWatchRefused + "\n");
}

}  // namespace
