#pragma once

#include <array>
#include <string_view>

#include "board/procedure_calls.h"
#include "board/quotes.h"

namespace board {

// Reads SP.ASC, Ts.ASC, TB.ASC, tr.ASC, ED.ASC and MB.ASC in that order, each in
// full on channel 1, leaving each series with the fields of its file's last record.
void LoadAllSeries(ProcedureCalls& calls, Quotes& quotes);

// The six files' names in loading order, as the loader holds them ("Ts.ASC").
std::array<std::string_view, 6> SeriesFileNames();

}  // namespace board
