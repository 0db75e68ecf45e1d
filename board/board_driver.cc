#include "board/board_driver.h"

#include "base/ascii.h"
#include "board/draw_board.h"
#include "board/price_scaling.h"
#include "board/procedure_calls.h"
#include "board/quit_line.h"
#include "board/quote_loading.h"
#include "console/text.h"

namespace board {
namespace {
using Calls = CallsFrom<PartOf(__FILE__)>;

void WaitForQuit(Calls calls) {
  console::Text last_key;
  do {
    calls.SetColor(15);
    calls.MoveCursor(20, 1);
    calls.WriteText(kQuitLine, console::Ending::kEndOfLine);
    last_key = base::ToUpper(calls.ReadKey());
  } while (!console::TextEquals(last_key, "Q"));
}
}  // namespace

void RunBoardDriver(frame::Services& services) {
  ProcedureCalls procedure(services);
  Calls calls(procedure);
  Quotes quotes;
  calls.ClearScreen();
  calls.MoveCursor(12, 34);
  LoadAllSeries(procedure, quotes);
  ScalePrices(quotes);
  DrawBoard(procedure, quotes);
  WaitForQuit(calls);
  calls.SetColor(7, 0, 0);
}

void RunEntry(frame::Services& services) {
  RunBoardDriver(services);
  ProcedureCalls procedure(services);
  Calls(procedure).ClearScreen();
  base::EndProgram();
}

}  // namespace board
