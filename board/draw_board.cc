#include "board/draw_board.h"

#include <string_view>

#include "board/procedure_calls.h"

namespace board {
namespace {

using console::Ending;

constexpr std::string_view kTitle = "                           Vantrel Quote DOOR Ver. 2.2";
constexpr std::string_view kHeading = "                       INDEX/INTEREST RATE LATEST ENTRIES";
constexpr std::string_view kColumnHeader =
    "        COMMODITY      SP500    TNOTE    TBILL    TBOND    EURO      MUNI";
constexpr std::string_view kPricePattern = "#.####";
constexpr int kRuleCode = 196;

struct PriceRow {
  std::string_view label;
  float Series::*field;
};

constexpr PriceRow kPriceRows[] = {
    {"        OPEN", &Series::open},
    {"        HIGH", &Series::high},
    {"        LOW ", &Series::low},
    {"        CLOSE", &Series::close},
};

void DrawTitles(ProcedureCalls& calls) {
  calls.SetColor(10, 0);
  calls.ClearScreen();
  calls.WriteText("", Ending::kEndOfLine);
  calls.WriteText("", Ending::kEndOfLine);
  calls.WriteText("", Ending::kEndOfLine);
  calls.WriteText(kTitle, Ending::kEndOfLine);
  calls.MoveCursor(5, 28);
  calls.WriteText(calls.RepeatChar(27, kRuleCode), Ending::kEndOfLine);
  calls.SetColor(9);
  calls.MoveCursor(7, 1);
  calls.WriteText(kHeading, Ending::kEndOfLine);
  calls.MoveCursor(8, 24);
  calls.WriteText(calls.RepeatChar(34, kRuleCode), Ending::kEndOfLine);
  calls.MoveCursor(10, 15);
  calls.WriteText("", Ending::kEndOfLine);
  calls.WriteText("", Ending::kEndOfLine);
  calls.MoveCursor(11, 1);
  calls.SetColor(12);
  calls.WriteText(kColumnHeader, Ending::kEndOfLine);
  calls.MoveCursor(12, 9);
  calls.WriteText(calls.RepeatChar(66, kRuleCode), Ending::kEndOfLine);
}

// MB's price stands before ED's: under "EURO" and "MUNI" in that order.
void DrawPriceRow(ProcedureCalls& calls, const Quotes& quotes, const PriceRow& row) {
  const auto price = [&](const Series& series) { return series.*row.field; };
  calls.WriteText(row.label, Ending::kNextZone);
  calls.WriteSpaces(8);
  calls.WriteNumberPattern(price(quotes.sp), kPricePattern, Ending::kNone);
  calls.WriteSpaces(3);
  calls.WriteNumberPattern(price(quotes.ts), kPricePattern, Ending::kNone);
  calls.WriteSpaces(3);
  calls.WriteNumberPattern(price(quotes.tb), kPricePattern, Ending::kNone);
  calls.WriteSpaces(3);
  calls.WriteNumberPattern(price(quotes.tr), kPricePattern, Ending::kNone);
  calls.WriteSpaces(3);
  calls.WriteNumberPattern(price(quotes.mb), kPricePattern, Ending::kNone);
  calls.EndOutput();
  calls.WriteSpaces(4);
  calls.WriteNumberPattern(price(quotes.ed), kPricePattern, Ending::kEndOfLine);
}

// ED's date stands before MB's, the other way round from the prices.
void DrawDateRow(ProcedureCalls& calls, const Quotes& quotes) {
  
  calls.WriteText("        DATE", Ending::kNextZone);
  calls.WriteSpaces(7);
  calls.WriteText("", Ending::kNone);
  calls.WriteNumber(quotes.sp.date, Ending::kNone);
  calls.WriteSpaces(1);
  calls.WriteText("", Ending::kNone);
  calls.WriteNumber(quotes.ts.date, Ending::kNone);
  calls.WriteSpaces(1);
  calls.WriteText("", Ending::kNone);
  calls.WriteNumber(quotes.tb.date, Ending::kNone);
  calls.WriteSpaces(1);
  calls.WriteText("", Ending::kNone);
  calls.WriteNumber(quotes.tr.date, Ending::kNone);
  calls.WriteSpaces(1);
  calls.WriteText("", Ending::kNone);
  calls.WriteNumber(quotes.ed.date, Ending::kNone);
  calls.WriteSpaces(1);
  calls.WriteText("", Ending::kNone);
  calls.WriteSpaces(1);
  calls.WriteText("", Ending::kNone);
  calls.WriteNumber(quotes.mb.date, Ending::kEndOfLine);
}

}  // namespace

void DrawBoard(ProcedureCalls& calls, const Quotes& quotes) {
  DrawTitles(calls);
  calls.SetColor(14);
  for (const PriceRow& row : kPriceRows) DrawPriceRow(calls, quotes, row);
  DrawDateRow(calls, quotes);
  calls.WriteText("", Ending::kEndOfLine);
  calls.WriteText("", Ending::kEndOfLine);
  calls.WriteText("", Ending::kEndOfLine);
}

}  // namespace board
