#include "board/draw_board.h"

#include <string_view>

#include "board/procedure_calls.h"

namespace board {
namespace {

using console::Ending;
using Calls = CallsFrom<PartOf(__FILE__)>;
constexpr std::string_view kTitle = "                           Vantrel Quote DOOR Ver. 2.2";
constexpr std::string_view kHeading = "                       INDEX/INTEREST RATE LATEST ENTRIES";
constexpr std::string_view kColumnHeader = "        COMMODITY      SP500    TNOTE    TBILL    TBOND    EURO      MUNI";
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

void DrawTitles(Calls calls) {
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
void DrawPriceRow(Calls calls, const Quotes& quotes, const PriceRow& row) {
  calls.WriteText(row.label, Ending::kNextZone);
  int spaces_before = 8;
  for (const Series* series : {&quotes.sp, &quotes.ts, &quotes.tb, &quotes.tr, &quotes.mb}) {
    calls.WriteSpaces(spaces_before);
    calls.WriteNumberPattern(series->*row.field, kPricePattern, Ending::kNone);
    spaces_before = 3;
  }
  calls.EndOutput();
  calls.WriteSpaces(4);
  calls.WriteNumberPattern(quotes.ed.*row.field, kPricePattern, Ending::kEndOfLine);
}

// ED's date stands before MB's, the other way round from the prices. Each date is
// a free-form item: its own space after it, one more written, and MB's one more.
void DrawDateRow(Calls calls, const Quotes& quotes) {
  calls.WriteText("        DATE", Ending::kNextZone);
  calls.WriteSpaces(7);
  for (const Series* series : {&quotes.sp, &quotes.ts, &quotes.tb, &quotes.tr, &quotes.ed}) {
    calls.WriteText("", Ending::kNone);
    calls.WriteNumber(series->date, Ending::kNone);
    calls.WriteSpaces(1);
  }
  calls.WriteText("", Ending::kNone);
  calls.WriteSpaces(1);
  calls.WriteText("", Ending::kNone);
  calls.WriteNumber(quotes.mb.date, Ending::kEndOfLine);
}

}  // namespace

void DrawBoard(Calls calls, const Quotes& quotes) {
  DrawTitles(calls);
  calls.SetColor(14);
  for (const PriceRow& row : kPriceRows) DrawPriceRow(calls, quotes, row);
  DrawDateRow(calls, quotes);
  calls.WriteText("", Ending::kEndOfLine);
  calls.WriteText("", Ending::kEndOfLine);
  calls.WriteText("", Ending::kEndOfLine);
}

}  // namespace board
