#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/terminal_capabilities.h"

namespace host {

// How plain lines must go to a terminal that shows bytes as they come (one
// whose entry cannot place the cursor, TERM=dumb): its characters as the
// locale's charset takes them, as on the colour screen, and its line ends as
// its own output mapping leaves them.
struct PlainTextForm {
  CharacterEncoding encoding = CharacterEncoding::kCodePage437;
  std::vector<std::string> locale_bytes;  // for kLocale, as TerminalCapabilities holds them
  bool line_feed_returns = false;         // the terminal sends a line feed as CR LF (OPOST with ONLCR)
};

// `text`, code page 437 with CR LF line ends, as such a terminal must get it to
// show each line end as one CR LF. A line the charset lacks goes as its ASCII
// stand-in ("-" for the rules), any other character it lacks as "?"; control
// codes go as they are.
std::string ForPlainTerminal(std::string_view text, const PlainTextForm& form);

}  // namespace host
