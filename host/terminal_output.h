#pragma once

#include <string_view>

namespace host {

// The size of a terminal and how its driver sends a line feed.
struct TerminalGeometry {
  int rows = 25;
  int columns = 80;
  bool line_feed_returns = false;  // a line feed goes out as CR LF (ONLCR)
};

// Where the display's bytes go: a terminal, a caller's connection.
class TerminalOutput {
 public:
  virtual ~TerminalOutput() = default;
  // Sends all of `bytes`; a failure (a caller who hung up) is not reported.
  virtual void Write(std::string_view bytes) = 0;
  // The terminal as it is now; 80 x 25 where its size cannot be asked.
  virtual TerminalGeometry Measure() = 0;
};

}  // namespace host
