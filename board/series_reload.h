#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "board/quotes.h"
#include "console/console.h"
#include "host/files.h"

namespace board {

// What loading the six series again gave.
struct SeriesReload {
  enum class Outcome { kLoaded, kFailed, kCutShort };
  Outcome outcome = Outcome::kLoaded;
  Quotes quotes;             // kLoaded: the new series, scaled
  std::string failure_line;  // kFailed: what the board's last row says
};

// Loads the six series again by the rules of the first load (the same cutting,
// conversion, scaling and errors) into fresh channels and series, so that the
// program's own channels stay as they are; the call site the procedure level
// names stays too. `cut_short`, if set, is asked before each read of a file and
// gives the reload up when it says yes.
SeriesReload ReloadAllSeries(console::Console& console, host::Files& files, const std::function<bool()>& cut_short);

// The board's last row after a failed reload, in the words of the fatal report
// with the file in place of the module and address:
// "Update failed: Input past end of file in TB.ASC". At most one row long.
std::string UpdateFailureLine(int error_number, std::string_view file_name);

}  // namespace board
