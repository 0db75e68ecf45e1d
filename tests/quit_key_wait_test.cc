// The quit loop's wait with the time limits and the live board, on the fake host,
// whose clock runs on only as far as a pause or a wait that times out takes it.
#include "board/quit_key_wait.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "board/board_driver.h"
#include "frame/program.h"
#include "support/screen_text.h"
#include "testing/fake_host.h"
#include "testing/fake_series_watcher.h"
#include "testing/series_files.h"

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Positions in the list of series files, as SeriesPath counts them from 0.
constexpr std::size_t kSp = 0;
constexpr std::size_t kTb = 2;
// The fifth field is the close. The board shows it divided by 100, so 456.20 here appears as
// 4.5620 and the 457.25 of the next record as 4.5725.
const std::string kRecord = "941230,456.35,457.00,455.10,456.20,1000,2000\r\n";
const std::string kNewRecord = "941231,457.35,458.00,456.10,457.25,1100,2100\r\n";
const std::string kIdleLine = "No key for 3 seconds; returning to system";
const std::string kTimeUpLine = "Your time is up; returning to system";

// For a text of spaces alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
// text is erased and the result is empty.
std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A fake host whose pauses note what the display showed when they began.
class PausedHost final : public host::Host {
 public:
  // Passes each call on to the fake's own system double, so the clock and the pauses stay those of
  // the fake; Pause alone does something more first.
  class NotingSystem final : public host::System {
   public:
    explicit NotingSystem(PausedHost& host) : host_(host) {}
    host::SystemVersion Version() override { return host_.fake.system_double.Version(); }
    std::vector<std::string> Environment() override { return host_.fake.system_double.Environment(); }
    void Pause(milliseconds length) override {
      // The copy has to be taken before the pause runs: once the program ends, the display no
      // longer holds the line being tested. A second pause would replace the first copy.
      host_.shown_at_pause = host_.fake.display_double.shown;
      host_.fake.system_double.Pause(length);
    }
    Clock::time_point Now() override { return host_.fake.system_double.Now(); }

   private:
    PausedHost& host_;
  };

  PausedHost() {
    // With both standard handles marked as terminals the program takes the screen route, where the
    // limit's line goes to row 25 and is held by a pause.
    fake.standard_double.output_is_terminal = true;
    fake.standard_double.input_is_terminal = true;
    for (std::size_t series = 0; series < 6; ++series) Set(series, kRecord);
  }
  void Set(std::size_t series, const std::string& contents) {
    fake.files_double.files[testing_host::SeriesPath(series)] = contents;
  }
  host::System& system() override { return system_; }
  host::StandardHandles& standard_handles() override { return fake.standard_double; }
  host::Files& files() override { return fake.files_double; }
  host::Display& OpenDisplay() override { return fake.display_double; }
  host::Keyboard& OpenKeyboard() override { return fake.keyboard_double; }

  // The whole program, its quit loop waiting as `settings` say.
  int Run(const board::QuitWaitSettings& settings) {
    // Noted before the program starts, so that Elapsed counts the waits and pauses of this run
    // alone.
    started = fake.system_double.now;
    return frame::RunProgram(*this, [&](frame::Services& services) { board::RunDoorEntry(services, *this, settings); });
  }
  std::string Row(const host::DisplayMemory& memory, int row) const {
    return Trimmed(testing_host::RowText(memory, row));
  }
  Clock::duration Elapsed() const { return fake.system_double.now - started; }

  testing_host::FakeHost fake;
  // Stays empty when the run made no pause, which is how the tests tell that no limit line was
  // held on the screen.
  std::optional<host::DisplayMemory> shown_at_pause;
  Clock::time_point started;

 private:
  // Keeps just a reference to the host around it, so it may be built while that host is still
  // being constructed.
  NotingSystem system_{*this};
};

// Two runs with the same limit are compared: one ended by a key and one left idle. The first
// serves as the model for the screen that the second must leave behind.
TEST(QuitKeyWait, NoKeyForTheIdleLimitShowsTheLineOnTheLastRowThenEndsAsAfterQ) {
  PausedHost ended_by_q;
  ended_by_q.fake.keyboard_double.keys = {'q'};
  ASSERT_EQ(ended_by_q.Run({std::nullopt, milliseconds(3'000)}), 0);

  PausedHost idle;
  ASSERT_EQ(idle.Run({std::nullopt, milliseconds(3'000)}), 0);
  ASSERT_TRUE(idle.shown_at_pause);
  EXPECT_EQ(idle.Row(*idle.shown_at_pause, 25), kIdleLine);
  EXPECT_EQ(idle.shown_at_pause->At(25, 1).attribute, 14);
  EXPECT_EQ(idle.Row(*idle.shown_at_pause, 20), "                                      <Q>uit");
  // The board is still drawn in full above the line: each series closes at 456.20 and shows
  // 4.5620.
  EXPECT_EQ(idle.Row(*idle.shown_at_pause, 16),
            "        CLOSE         4.5620   4.5620   4.5620   4.5620   4.5620    4.5620");
  // The limit, then the line shown for a moment; then the end of a run ended by Q.
  EXPECT_EQ(idle.Elapsed(), milliseconds(3'000) + milliseconds(2'000));
  EXPECT_TRUE(idle.fake.display_double.restored);
  EXPECT_TRUE(idle.fake.keyboard_double.restored);
  ASSERT_TRUE(ended_by_q.fake.display_double.shown);
  // Cells and cursor must match the run ended by q, so the idle line was shown for the pause but
  // leaves no trace on the final screen.
  EXPECT_EQ(idle.fake.display_double.shown->cells, ended_by_q.fake.display_double.shown->cells);
  EXPECT_EQ(idle.fake.display_double.shown->cursor_row, ended_by_q.fake.display_double.shown->cursor_row);
  EXPECT_EQ(idle.fake.display_double.shown->cursor_column, ended_by_q.fake.display_double.shown->cursor_column);
  EXPECT_FALSE(ended_by_q.shown_at_pause);
}

// The time left is not restarted by a key, as the idle count is. Reading x, y and z takes no time
// on the fake clock, so the door still ends at 1.2 s, and the 2 s pause brings the total to 3.2 s.
TEST(QuitKeyWait, TheTimeLeftEndsTheDoorWhateverKeysCome) {
  PausedHost host;
  host.fake.keyboard_double.keys = {'x', 'y', 'z'};
  ASSERT_EQ(host.Run({milliseconds(1'200), milliseconds(60'000)}), 0);
  ASSERT_TRUE(host.shown_at_pause);
  EXPECT_EQ(host.Row(*host.shown_at_pause, 25), kTimeUpLine);
  EXPECT_EQ(host.Elapsed(), milliseconds(1'200) + milliseconds(2'000));
  EXPECT_TRUE(host.fake.keyboard_double.keys.empty());
}

TEST(QuitKeyWait, WithoutLimitsOrWatcherItWaitsAsTheKeysAloneDo) {
  PausedHost host;
  host.fake.keyboard_double.keys = {'x'};
  ASSERT_EQ(host.Run({}), 0);  // the keys run out: the terminal is gone
  EXPECT_FALSE(host.shown_at_pause);
  EXPECT_EQ(host.Elapsed(), Clock::duration::zero());
}

// The quit wait on its own over a drawn board, to move the clock between keys.
class QuitKeyWaitTest : public testing::Test {
 protected:
  QuitKeyWaitTest() {
    for (std::size_t series = 0; series < 6; ++series) Set(series, kRecord);
    drawn_.sp.close = 4.562f;  // what the board shows: the test draws nothing itself
  }
  void Set(std::size_t series, const std::string& contents) {
    host_.files_double.files[testing_host::SeriesPath(series)] = contents;
  }
  // Builds the wait anew with the settings of the test and tells it what the board shows before
  // the first ReadKey. The reference returned holds until the next call, which destroys the wait
  // it refers to.
  board::QuitKeyWait& Wait(const board::QuitWaitSettings& settings) {
    wait_.emplace(services_, host_, settings);
    wait_->BoardDrawn(drawn_);
    return *wait_;
  }
  Clock::time_point& now() { return host_.system_double.now; }
  std::string Row(int row) const { return Trimmed(testing_host::RowText(console_.memory(), row)); }

  // The order of these members matters: the console and the channels are built on the host's
  // doubles, and the services on those two, so each must be constructed before the ones that use
  // it.
  testing_host::FakeHost host_;
  console::Console console_{console::Routes{host_.standard_double, &host_.display_double, &host_.keyboard_double}};
  seqio::Channels channels_{host_.files_double};
  frame::Services services_{console_, channels_};
  testing_host::FakeSeriesWatcher watcher_;
  board::Quotes drawn_;
  // Optional because the settings differ from test to test, so the wait cannot be built together
  // with the fixture.
  std::optional<board::QuitKeyWait> wait_;
};

// The key at 2.5 s moves the idle limit from 3 s to 2.5 + 3 = 5.5 s. The second call therefore
// starts with half a second left, although 5 s have passed in all.
TEST_F(QuitKeyWaitTest, AKeyRestartsTheIdleCount) {
  const Clock::time_point start = now();
  board::QuitKeyWait& wait = Wait({std::nullopt, milliseconds(3'000)});
  host_.keyboard_double.keys = {'x'};
  now() += milliseconds(2'500);
  EXPECT_EQ(wait.ReadKey(), "x");
  now() += milliseconds(2'500);  // 5 s since the start, 2.5 s since the key
  EXPECT_EQ(wait.ReadKey(), std::nullopt);
  EXPECT_EQ(Row(25), kIdleLine);
  // Taking the pause off the clock leaves the moment the limit struck.
  EXPECT_EQ(now() - host_.system_double.paused, start + milliseconds(5'500));
}

TEST_F(QuitKeyWaitTest, OnThePlainRouteTheLineIsAPlainLineAndNothingWaits) {
  testing_host::FakeStandardHandles standard;
  console::Console plain{console::Routes{standard}};
  frame::Services services{plain, channels_};
  standard.clock = &host_.system_double;
  // A time left of zero is already used up at the first ReadKey, so the line comes at once,
  // without a key or a wait.
  board::QuitKeyWait wait(services, host_, {milliseconds(0), std::nullopt});
  wait.BoardDrawn(drawn_);
  EXPECT_EQ(wait.ReadKey(), std::nullopt);
  EXPECT_EQ(standard.output, kTimeUpLine + "\r\n");
  EXPECT_EQ(host_.system_double.paused, milliseconds(0));
}

// ReadKey returns for a key or a limit, not for news of a file: it loads, redraws and goes on
// waiting. Both halves of the test use one wait, so the second starts from the quotes that the
// first one loaded.
TEST_F(QuitKeyWaitTest, AWatchedChangeLoadsWhileItWaitsAndAKeyComesBeforeALoad) {
  watcher_.descriptor = 9;
  board::QuitKeyWait& wait = Wait({std::nullopt, milliseconds(60'000), &watcher_});

  // The watcher's descriptor is watched; its news loads the series and draws them.
  Set(kSp, kRecord + kNewRecord);
  watcher_.due = true;
  // The first entry makes the fake keyboard report the watched descriptor instead of a key; x is
  // there to end the call after the load.
  host_.keyboard_double.keys = {testing_host::FakeKeyboard::kWatchedReady, 'x'};
  EXPECT_EQ(wait.ReadKey(), "x");
  EXPECT_EQ(watcher_.asked, 1);
  EXPECT_EQ(Row(16).substr(0, 28), "        CLOSE         4.5725");

  // A key that comes with a load due is answered first; the load follows at the next wait.
  Set(kSp, kRecord);
  watcher_.due = true;
  // The deadline is already reached when ReadKey starts, so the load and the key compete.
  watcher_.deadline = now();
  host_.keyboard_double.keys = {'q'};
  const std::size_t opened = host_.files_double.opened.size();
  EXPECT_EQ(wait.ReadKey(), "q");
  // The count is still 1: the key was returned without asking the watcher whether a load was due.
  EXPECT_EQ(watcher_.asked, 1);
  EXPECT_EQ(host_.files_double.opened.size(), opened);
  EXPECT_EQ(wait.ReadKey(), std::nullopt);  // the idle limit, after the load
  // One load opens the six series files once each, so exactly six more means a single load.
  EXPECT_EQ(host_.files_double.opened.size(), opened + 6);
  EXPECT_EQ(Row(16).substr(0, 28), "        CLOSE         4.5620");
}

TEST_F(QuitKeyWaitTest, TheLimitsLineTakesTheWholeLastRowOverAnUpdatesFailureLine) {
  board::QuitKeyWait& wait = Wait({std::nullopt, milliseconds(3'000), &watcher_});
  watcher_.descriptor = 9;
  // The second record stops after three of its seven fields, so the load fails with the
  // end-of-file error.
  Set(kTb, kRecord + "941231,457.35,458.00");
  watcher_.due = true;
  host_.keyboard_double.keys = {testing_host::FakeKeyboard::kWatchedReady, 'x'};
  EXPECT_EQ(wait.ReadKey(), "x");
  ASSERT_EQ(Row(25), "Update failed: Input past end of file in TB.ASC");
  EXPECT_EQ(wait.ReadKey(), std::nullopt);
  EXPECT_EQ(Row(25), kIdleLine);
  // Column 80 lies far beyond the text, so its attribute shows that the row was filled to its end.
  EXPECT_EQ(console_.memory().At(25, 80).attribute, 14);
}

}  // namespace
