/*
 * Draws the board from top to bottom through the procedure's calls, each naming its own site for a
 * failure report. Titles and rules are placed by row and column, while the values below them
 * follow from spaces, zones and line ends. A change to one width or ending therefore shifts
 * whatever is written after it. The price rows share one routine, driven by a table of labels and
 * fields.
 */
#include "board/draw_board.h"

#include <string_view>

#include "board/call_sites.h"

namespace board {
namespace {

using console::Ending;
using Sites = CallSites;
constexpr std::string_view kTitle = "                           Vantrel Quote DOOR Ver. 2.2";
constexpr std::string_view kHeading = "                       INDEX/INTEREST RATE LATEST ENTRIES";
constexpr std::string_view kColumnHeader = "        COMMODITY      SP500    TNOTE    TBILL    TBOND    EURO      MUNI";
// One place before the point and four after, which suits scaled prices below 10.
constexpr std::string_view kPricePattern = "#.####";
constexpr int kRuleCode = 196;

struct PriceRow {
  std::string_view label;
  // A pointer to a member: it names which price to take, and the drawing code applies it to each
  // series in turn.
  float Series::*field;
};

constexpr PriceRow kPriceRows[] = {
    {"        OPEN", &Series::open},
    {"        HIGH", &Series::high},
    {"        LOW ", &Series::low},
    {"        CLOSE", &Series::close},
};

void DrawTitles(ProcedureCalls& calls) {
  calls.SetColor(Sites::kTitleColors, 10, 0);
  calls.ClearScreen(Sites::kClearForTheBoard);
  // These line ends, not a MoveCursor, set the title's row, so dropping one would move the title
  // away from its rule on row 5.
  for (const CallSite site : Sites::kLinesAboveTheTitle) calls.WriteText(site, "", Ending::kEndOfLine);
  calls.WriteText(Sites::kTitle, kTitle, Ending::kEndOfLine);
  calls.MoveCursor(Sites::kTitleRulePlace, 5, 28);
  // 27 characters from column 28 reach column 54, exactly under the title text. RepeatChar runs
  // first, as an argument, and shares the site with the write.
  calls.WriteText(Sites::kTitleRule, calls.RepeatChar(Sites::kTitleRule, 27, kRuleCode), Ending::kEndOfLine);
  calls.SetColor(Sites::kHeadingColor, 9);
  calls.MoveCursor(Sites::kHeadingPlace, 7, 1);
  calls.WriteText(Sites::kHeading, kHeading, Ending::kEndOfLine);
  calls.MoveCursor(Sites::kHeadingRulePlace, 8, 24);
  // 34 characters from column 24 reach column 57, the width of the heading text above.
  calls.WriteText(Sites::kHeadingRule, calls.RepeatChar(Sites::kHeadingRule, 34, kRuleCode), Ending::kEndOfLine);
  calls.MoveCursor(Sites::kLinesBelowTheHeadingPlace, 10, 15);
  for (const CallSite site : Sites::kLinesBelowTheHeading) calls.WriteText(site, "", Ending::kEndOfLine);
  calls.MoveCursor(Sites::kColumnHeaderPlace, 11, 1);
  calls.SetColor(Sites::kColumnHeaderColor, 12);
  calls.WriteText(Sites::kColumnHeader, kColumnHeader, Ending::kEndOfLine);
  calls.MoveCursor(Sites::kColumnRulePlace, 12, 9);
  calls.WriteText(Sites::kColumnRule, calls.RepeatChar(Sites::kColumnRule, 66, kRuleCode), Ending::kEndOfLine);
}

// MB's price stands before ED's: under "EURO" and "MUNI" in that order.
void DrawPriceRow(ProcedureCalls& calls, const Quotes& quotes, const PriceRow& row) {
  calls.WriteText(Sites::kPriceLabel, row.label, Ending::kNextZone);
  // Eight spaces lead in to the first price and three separate the later ones.
  int spaces_before = 8;
  for (const Series* series : {&quotes.sp, &quotes.ts, &quotes.tb, &quotes.tr, &quotes.mb}) {
    calls.WriteSpaces(Sites::kSpacesBeforePrice, spaces_before);
    // Picks the row's field out of the current series: in the OPEN row the first pass writes
    // quotes.sp.open. With no ending, the next item goes on along the same line.
    calls.WriteNumberPattern(Sites::kPrice, series->*row.field, kPricePattern, Ending::kNone);
    spaces_before = 3;
  }
  calls.EndOutput(Sites::kEndOfThePrices);
  calls.WriteSpaces(Sites::kSpacesBeforeTheLastPrice, 4);
  // ED is written apart from the loop because it has four spaces before it, sites of its own and
  // the line end that closes the row.
  calls.WriteNumberPattern(Sites::kLastPrice, quotes.ed.*row.field, kPricePattern, Ending::kEndOfLine);
}

// ED's date stands before MB's, the other way round from the prices. Each date is
// a free-form item: its own space after it, one more written, and MB's one more.
void DrawDateRow(ProcedureCalls& calls, const Quotes& quotes) {
  calls.WriteText(Sites::kDateLabel, "        DATE", Ending::kNextZone);
  calls.WriteSpaces(Sites::kSpacesBeforeTheDates, 7);
  // This list ends with ED where the price row's ends with MB, so the two cannot be merged without
  // swapping values.
  for (const Series* series : {&quotes.sp, &quotes.ts, &quotes.tb, &quotes.tr, &quotes.ed}) {
    calls.WriteText(Sites::kItemBeforeDate, "", Ending::kNone);
    calls.WriteNumber(Sites::kDate, series->date, Ending::kNone);
    calls.WriteSpaces(Sites::kSpaceAfterDate, 1);
  }
  calls.WriteText(Sites::kItemBeforeTheExtraSpace, "", Ending::kNone);
  calls.WriteSpaces(Sites::kExtraSpace, 1);
  calls.WriteText(Sites::kItemBeforeTheLastDate, "", Ending::kNone);
  calls.WriteNumber(Sites::kLastDate, quotes.mb.date, Ending::kEndOfLine);
}

}  // namespace

// The titles must come first, since drawing them clears the screen. The price color is set once
// and serves the date row as well, which sets none of its own.
void DrawBoard(ProcedureCalls& calls, const Quotes& quotes) {
  DrawTitles(calls);
  calls.SetColor(Sites::kPriceColor, 14);
  for (const PriceRow& row : kPriceRows) DrawPriceRow(calls, quotes, row);
  DrawDateRow(calls, quotes);
  // Each empty line has its own site, so a report can tell which of the three failed.
  for (const CallSite site : Sites::kLinesBelowTheBoard) calls.WriteText(site, "", Ending::kEndOfLine);
}

}  // namespace board
