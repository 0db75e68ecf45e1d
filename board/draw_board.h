#pragma once

#include "board/procedure_calls.h"
#include "board/quotes.h"

namespace board {

// Draws the whole quote board from the scaled series: titles, rules, the four
// price rows and the date row. Where each value lands follows from the placement
// rules alone.
void DrawBoard(ProcedureCalls& calls, const Quotes& quotes);

}  // namespace board
