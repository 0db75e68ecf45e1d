/*
 * Runs the board from start to end: it loads and scales the series, draws them, then waits for the
 * quit key. The steps share one Quotes object and must keep their order, since scaling changes in
 * place what drawing reads. The entries differ in what the key wait watches, and both finish by
 * clearing the screen and throwing the orderly end.
 */
#include "board/board_driver.h"

#include "base/ascii.h"
#include "board/call_sites.h"
#include "board/draw_board.h"
#include "board/price_scaling.h"
#include "board/procedure_calls.h"
#include "board/quit_line.h"
#include "board/quote_loading.h"
#include "console/text.h"

namespace board {
namespace {

using Sites = CallSites;

// Writes the quit line again before every read, so any key but Q just brings it back. Keys are
// uppercased first, so q ends the wait too.
void WaitForQuit(ProcedureCalls& calls, QuitKeyWait& keys) {
  console::Text last_key;
  do {
    calls.SetColor(Sites::kQuitLineColor, 15);
    calls.MoveCursor(Sites::kQuitLinePlace, 20, 1);
    calls.WriteText(Sites::kQuitLine, kQuitLine, console::Ending::kEndOfLine);
    const std::optional<console::Text> key = calls.ReadKey(Sites::kQuitKey, keys);
    if (!key) return;  // a time limit ran out: the end as after Q
    last_key = base::ToUpper(*key);
  } while (!console::TextEquals(last_key, "Q"));
}

// Does not return, because EndProgram throws; nothing placed after a call to it would run.
void EndAfterTheDriver(frame::Services& services) {
  ProcedureCalls(services).ClearScreen(Sites::kClearAtTheEnd);
  base::EndProgram();
}

}  // namespace

void RunBoardDriver(frame::Services& services, QuitKeyWait& keys) {
  ProcedureCalls calls(services);
  Quotes quotes;
  calls.ClearScreen(Sites::kClearForLoading);
  calls.MoveCursor(Sites::kCursorWhileLoading, 12, 34);
  LoadAllSeries(calls, quotes);
  ScalePrices(quotes);
  DrawBoard(calls, quotes);
  // Hands over the scaled values, the ones now on the screen, before the first wait for a key.
  keys.BoardDrawn(quotes);
  WaitForQuit(calls, keys);
  calls.SetColor(Sites::kColorsAtTheEnd, 7, 0, 0);
}

void RunBoardDriver(frame::Services& services) {
  QuitKeyWait keys(services.console);
  RunBoardDriver(services, keys);
}

void RunEntry(frame::Services& services) {
  RunBoardDriver(services);
  EndAfterTheDriver(services);
}

void RunDoorEntry(frame::Services& services, host::Host& host, const QuitWaitSettings& settings) {
  QuitKeyWait keys(services, host, settings);
  RunBoardDriver(services, keys);
  EndAfterTheDriver(services);
}

}  // namespace board
