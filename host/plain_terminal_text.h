#pragma once

#include <string>
#include <string_view>

namespace host {

// How plain lines must go to a terminal that shows bytes as they come (one
// whose entry cannot place the cursor, TERM=dumb): its characters as the locale
// encodes them, its line ends as its own output mapping leaves them.
struct PlainTextForm {
  bool utf8 = false;               // code page 437 as UTF-8; otherwise the bytes themselves
  bool line_feed_returns = false;  // the terminal sends a line feed as CR LF (OPOST with ONLCR)
};

// `text`, code page 437 with CR LF line ends, as such a terminal must get it to
// show each line end as one CR LF. Other control codes go as they are.
std::string ForPlainTerminal(std::string_view text, const PlainTextForm& form);

}  // namespace host
