#include "host/posix_terminal_output.h"

#include <sys/ioctl.h>
#include <termios.h>

#include "host/posix_standard_handles.h"
#include "host/posix_terminal_settings.h"

namespace host {

void PosixTerminalOutput::Write(std::string_view bytes) { WriteAll(fd_, bytes); }

TerminalGeometry PosixTerminalOutput::Measure() {
  TerminalGeometry geometry;
  winsize size{};
  if (ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    geometry.rows = size.ws_row;
    geometry.columns = size.ws_col;
  }
  termios settings{};
  geometry.line_feed_returns =
      GetTerminalSettings(fd_, settings) && (settings.c_oflag & OPOST) != 0 && (settings.c_oflag & ONLCR) != 0;
  return geometry;
}

}  // namespace host
