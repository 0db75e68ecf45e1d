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

void WaitForQuit(ProcedureCalls& calls) {
  console::Text last_key;
  do {
    calls.SetColor(Sites::kQuitLineColor, 15);
    calls.MoveCursor(Sites::kQuitLinePlace, 20, 1);
    calls.WriteText(Sites::kQuitLine, kQuitLine, console::Ending::kEndOfLine);
    last_key = base::ToUpper(calls.ReadKey(Sites::kQuitKey));
  } while (!console::TextEquals(last_key, "Q"));
}

}  // namespace

void RunBoardDriver(frame::Services& services) {
  ProcedureCalls calls(services);
  Quotes quotes;
  calls.ClearScreen(Sites::kClearForLoading);
  calls.MoveCursor(Sites::kCursorWhileLoading, 12, 34);
  LoadAllSeries(calls, quotes);
  ScalePrices(quotes);
  DrawBoard(calls, quotes);
  WaitForQuit(calls);
  calls.SetColor(Sites::kColorsAtTheEnd, 7, 0, 0);
}

void RunEntry(frame::Services& services) {
  RunBoardDriver(services);
  ProcedureCalls(services).ClearScreen(Sites::kClearAtTheEnd);
  base::EndProgram();
}

}  // namespace board
