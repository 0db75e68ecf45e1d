#include "board/live_board.h"

#include <cstring>

#include "board/draw_board.h"
#include "board/kept_call_site.h"
#include "board/procedure_calls.h"
#include "board/quit_line.h"
#include "board/series_reload.h"

namespace board {
namespace {

constexpr int kFailureRow = 25;  // below the text viewport: it never scrolls
constexpr int kFailureColor = 12;

// Bit for bit, since that is what the board's text is worked out from.
bool SameValues(const Quotes& a, const Quotes& b) { return std::memcmp(&a, &b, sizeof(Quotes)) == 0; }

}  // namespace

LiveBoard::LiveBoard(frame::Services& services, host::Files& files, host::SeriesWatcher& watcher, const Quotes& shown,
                     std::function<bool()> key_waiting)
    : services_(services), files_(files), watcher_(watcher), key_waiting_(std::move(key_waiting)), quotes_(shown) {}

std::optional<LiveBoard::Clock::time_point> LiveBoard::Deadline() const {
  // A reload given up for a key is made again as soon as the key is answered.
  if (retry_) return Clock::time_point{};
  return watcher_.Deadline();
}

bool LiveBoard::ReloadIfDue(Clock::time_point now) {
  const bool due = watcher_.TakeDueLoad(now);
  if (!due && !retry_) return false;
  const KeptCallSite kept;
  const SeriesReload reload = ReloadAllSeries(services_.console, files_, key_waiting_);
  retry_ = reload.outcome == SeriesReload::Outcome::kCutShort;
  if (retry_) return false;
  const Quotes& quotes = reload.outcome == SeriesReload::Outcome::kLoaded ? reload.quotes : quotes_;
  if (SameValues(quotes, quotes_) && reload.failure_line == failure_line_) return false;
  quotes_ = quotes;
  failure_line_ = reload.failure_line;
  Redraw();
  return true;
}

// The whole board again, as the quit loop leaves it: the screen model then differs
// from what the terminal shows only where a value or the failure line changed.
void LiveBoard::Redraw() {
  ProcedureCalls procedure(services_);
  DrawBoard(procedure, quotes_);
  console::Console& console = services_.console;
  console.SetColor(15);
  console.MoveCursor(20, 1);
  console.WriteText(kQuitLine, console::Ending::kEndOfLine);
  if (!failure_line_.empty()) {
    console.SetColor(kFailureColor);
    console.MoveCursor(kFailureRow, 1);
    console.WriteText(failure_line_, console::Ending::kNone);
    console.EndOutput();
    console.SetColor(15);
    console.MoveCursor(21, 1);
  }
  console.Flush();
}

}  // namespace board
