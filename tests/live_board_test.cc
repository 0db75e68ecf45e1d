/*
 * Runs a live board against fake files, display, keyboard and watcher, and checks what a reload
 * does to the screen, the quotes and the console state. The fixture draws the board once through
 * the driver and keeps that screen, its present count and its scaled quotes as the baseline. Each
 * test then rewrites a series file, asks for a reload and compares the result with that baseline.
 * Reloads that succeed, fail, change nothing or are cut short by a key are covered.
 */
#include "board/live_board.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/procedure_level.h"
#include "base/run_time_error.h"
#include "board/board_driver.h"
#include "board/price_scaling.h"
#include "console/console.h"
#include "seqio/channels.h"
#include "support/screen_text.h"
#include "testing/board_loading.h"
#include "testing/fake_host.h"
#include "testing/fake_series_watcher.h"

namespace {

using Clock = board::LiveBoard::Clock;

const std::string kRecord = "941230,456.35,457.00,455.10,456.20,1000,2000\r\n";
// Differs from kRecord in all seven fields, so a value left over from the older record shows up.
const std::string kNewRecord = "941231,457.35,458.00,456.10,457.25,1100,2100\r\n";

// The board as the driver leaves it at its quit wait, with a live board over it.
class LiveBoardTest : public testing::Test {
 protected:
  // The order matters: the files must exist before the driver reads them, and the baseline must be
  // taken before a live board can draw.
  LiveBoardTest() {
    for (const char* series : {"SP", "TS", "TB", "TR", "ED", "MB"}) Set(series, kRecord);
    try {
      board::RunBoardDriver(services_);  // no key: it ends at the quit wait
    } catch (const base::ProgramEnd&) {
    }
    first_ = testing_host::LoadBoardSeries(files_).quotes;
    board::ScalePrices(first_);
    first_board_ = *display_.shown;
    presents_ = display_.presents;
    MakeLiveBoard({});
  }

  // Replaces any earlier live board and starts again from the baseline quotes. The constructor
  // passes an empty function, so most tests run with no key check.
  void MakeLiveBoard(std::function<bool()> key_waiting) {
    live_.emplace(services_, files_, watcher_, first_, std::move(key_waiting));
  }
  void Set(const std::string& series, const std::string& contents) {
    files_.files["C:\\" + series + ".ASC"] = contents;
  }
  // True means the board was redrawn, which includes drawing or clearing the failure line.
  // Unchanged values and a reload cut short both give false.
  bool ReloadNow() {
    watcher_.due = true;
    return live_->ReloadIfDue(Clock::now());
  }
  std::string Row(int row) const {
    std::string text = testing_host::RowText(*display_.shown, row);
    // On a blank row find_last_not_of gives npos, and adding 1 wraps it to 0, so the whole text is
    // erased and the row reads as "".
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  // The cells the display shows now otherwise than the board first drawn.
  std::vector<std::pair<int, int>> ChangedCells() const {
    std::vector<std::pair<int, int>> changed;
    for (int row = 1; row <= host::DisplayMemory::kRows; ++row) {
      for (int column = 1; column <= host::DisplayMemory::kColumns; ++column) {
        if (display_.shown->At(row, column) != first_board_.At(row, column)) changed.emplace_back(row, column);
      }
    }
    return changed;
  }
  // As the quit loop leaves it, waiting for the next key.
  void ExpectConsoleAtTheQuitWait() const {
    EXPECT_EQ(console_.screen().row(), 21);
    EXPECT_EQ(console_.screen().column(), 1);
    EXPECT_EQ(console_.foreground(), 15);
    EXPECT_EQ(console_.background(), 0);
  }
  static bool SameQuotes(const board::Quotes& a, const board::Quotes& b) {
    return std::memcmp(&a, &b, sizeof(board::Quotes)) == 0;
  }

  // Declaration order matters: the console, channels and services are built from the members above
  // them, and the live board, declared last, is destroyed first.
  testing_host::FakeStandardHandles standard_;
  testing_host::FakeDisplay display_;
  testing_host::FakeKeyboard keyboard_;
  console::Console console_{console::Routes{standard_, &display_, &keyboard_}};
  testing_host::FakeFiles files_;
  seqio::Channels channels_{files_};
  frame::Services services_{console_, channels_};
  testing_host::FakeSeriesWatcher watcher_;
  board::Quotes first_;
  host::DisplayMemory first_board_;
  int presents_ = 0;
  std::optional<board::LiveBoard> live_;
};

TEST_F(LiveBoardTest, ANewRecordRedrawsOnlyTheCellsOfItsValues) {
  Set("SP", kRecord + kNewRecord);
  ASSERT_TRUE(ReloadNow());
  EXPECT_EQ(display_.presents, presents_ + 1);
  EXPECT_EQ(Row(13), "        OPEN          4.5735   4.5635   4.5635   4.5635   4.5635    4.5635");
  EXPECT_EQ(Row(16), "        CLOSE         4.5725   4.5620   4.5620   4.5620   4.5620    4.5620");
  EXPECT_EQ(Row(17), "        DATE          941231   941230   941230   941230   941230    941230");
  const std::vector<std::pair<int, int>> changed = ChangedCells();
  ASSERT_FALSE(changed.empty());
  // The first series' values fill columns 23 to 28. Fewer cells than that may change: 4.5635 to
  // 4.5735 alters one digit.
  for (const auto& [row, column] : changed) {
    EXPECT_TRUE(row >= 13 && row <= 17 && column >= 23 && column <= 28) << "row " << row << ", column " << column;
  }
  EXPECT_EQ(live_->quotes().sp.close, board::ScalePrice(457.25f));
  EXPECT_TRUE(live_->failure_line().empty());
  ExpectConsoleAtTheQuitWait();
  EXPECT_EQ(files_.open_count(), 0);
}

struct FailedUpdate {
  const char* series;
  std::string contents;  // nullopt-like: empty name means remove the file
  // This flag alone decides removal, and contents is then unused. When it is false, contents is
  // written even if empty.
  bool remove = false;
  bool failing_read = false;
  std::string line;
};

TEST_F(LiveBoardTest, AFailedReloadKeepsTheValuesAndSaysWhyOnTheLastRowUntilOneSucceeds) {
  // TB's last record stops after three of seven fields, the blank line in SP counts as the start
  // of another record, and 1E39 is beyond the largest Single, about 3.4E38.
  const std::vector<FailedUpdate> updates{
      {"TB", kRecord + "941231,457.35,458.00", false, false, "Update failed: Input past end of file in TB.ASC"},
      {"SP", kRecord + "\r\n", false, false, "Update failed: Input past end of file in SP.ASC"},
      {"TS", "", true, false, "Update failed: File not found in TS.ASC"},
      {"MB", "941231,1E39,1,1,1,1,1\r\n", false, false, "Update failed: Overflow in MB.ASC"},
      {"ED", kRecord, false, true, "Update failed: Path/File access error in ED.ASC"},
  };
  // One live board serves all the cases, so each must put back its file and clear the read failure
  // before the next begins.
  for (const FailedUpdate& update : updates) {
    SCOPED_TRACE(update.line);
    const std::string path = std::string("C:\\") + update.series + ".ASC";
    const std::string before = files_.files.at(path);
    if (update.remove) {
      files_.files.erase(path);
    } else {
      Set(update.series, update.contents);
    }
    if (update.failing_read) files_.failing_reads.insert(path);

    ASSERT_TRUE(ReloadNow());
    EXPECT_EQ(live_->failure_line(), update.line);
    EXPECT_EQ(Row(25), update.line);
    EXPECT_EQ(display_.shown->At(25, 1).attribute, 12);
    for (const auto& [row, column] : ChangedCells()) EXPECT_EQ(row, 25) << "column " << column;
    EXPECT_TRUE(SameQuotes(live_->quotes(), first_));
    EXPECT_EQ(Row(20), "                                      <Q>uit");
    ExpectConsoleAtTheQuitWait();
    EXPECT_EQ(files_.open_count(), 0);

    files_.files[path] = before;
    files_.failing_reads.clear();
    // The restored file gives the same quotes as before, yet this reload returns true because the
    // failure line has to be cleared.
    ASSERT_TRUE(ReloadNow());
    EXPECT_TRUE(live_->failure_line().empty());
    EXPECT_TRUE(ChangedCells().empty());
    ExpectConsoleAtTheQuitWait();
  }
}

TEST_F(LiveBoardTest, AGoodReloadAfterAFailedOneShowsTheNewValuesAndClearsTheLine) {
  Set("TB", kRecord + "941231,457.35,458.00");
  ASSERT_TRUE(ReloadNow());
  ASSERT_EQ(Row(25), "Update failed: Input past end of file in TB.ASC");
  Set("TB", kRecord + kNewRecord);
  ASSERT_TRUE(ReloadNow());
  EXPECT_EQ(Row(25), "");
  EXPECT_EQ(Row(16), "        CLOSE         4.5620   4.5620   4.5725   4.5620   4.5620    4.5620");
  EXPECT_EQ(live_->quotes().tb.close, board::ScalePrice(457.25f));
}

TEST_F(LiveBoardTest, NothingLoadsOrDrawsUnlessTheWatcherSaysSoAndTheBoardChanges) {
  const std::size_t opened = files_.opened.size();
  Set("SP", kNewRecord);
  EXPECT_FALSE(live_->ReloadIfDue(Clock::now()));
  EXPECT_EQ(files_.opened.size(), opened);
  EXPECT_EQ(watcher_.asked, 1);

  Set("SP", kRecord + kRecord);  // loads as the same values
  EXPECT_FALSE(ReloadNow());
  // All six series are opened again although only SP was rewritten.
  EXPECT_EQ(files_.opened.size(), opened + 6);
  EXPECT_EQ(display_.presents, presents_);
}

TEST_F(LiveBoardTest, AReloadLeavesTheProgramsChannelsAndCallSiteAsTheyWere) {
  // Leaves channel 1 in the middle of a record, with the date read and 456.35 next, so a reload
  // that disturbed the channel would change the later read.
  channels_.OpenInput("SP.ASC", 1);
  channels_.BeginRead(1);
  ASSERT_EQ(channels_.ReadNumberField(), 941230.0f);
  const base::CodeLocation site{base::kCodeSegment, 0x1234};
  base::EnterCall(site);

  // A cut-off record makes the reload fail, so the state must survive the error path too.
  Set("TB", kRecord + "941231,457.35,458.00");
  ASSERT_TRUE(ReloadNow());
  EXPECT_EQ(base::CurrentCallSite(), site);
  EXPECT_EQ(files_.open_count(), 1);  // the program's own
  EXPECT_EQ(channels_.ReadNumberField(), 456.35f);
  channels_.EndRead();
  channels_.CloseFile({});
}

TEST_F(LiveBoardTest, AWaitingKeyCutsAReloadShortAndItIsMadeAgainAfterwards) {
  int reads = 0;
  bool key_waiting = true;
  // Answers false twice and true on the third call. The count of exactly 3 below shows that the
  // reload stops at the first true answer.
  MakeLiveBoard([&] { return ++reads > 2 && key_waiting; });
  Set("TR", kRecord + kNewRecord);
  EXPECT_FALSE(ReloadNow());
  EXPECT_EQ(reads, 3);
  EXPECT_TRUE(SameQuotes(live_->quotes(), first_));
  EXPECT_EQ(display_.presents, presents_);
  EXPECT_EQ(files_.open_count(), 0);
  EXPECT_EQ(live_->Deadline(), Clock::time_point{});  // again at once

  key_waiting = false;
  // Called directly, without setting the watcher due again, so the reload can only come from the
  // one still owed.
  EXPECT_TRUE(live_->ReloadIfDue(Clock::now()));  // the watcher has nothing new
  EXPECT_EQ(live_->quotes().tr.close, board::ScalePrice(457.25f));
  EXPECT_TRUE(live_->failure_line().empty());
  EXPECT_EQ(live_->Deadline(), std::nullopt);
}

}  // namespace
