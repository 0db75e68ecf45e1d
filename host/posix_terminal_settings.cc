/*
 * Reads and changes terminal settings, repeating a call only when EINTR cut it short; any other
 * error gives false at once.
 */
#include "host/posix_terminal_settings.h"

#include <cerrno>

namespace host {

bool GetTerminalSettings(int fd, termios& settings) {
  for (;;) {
    if (tcgetattr(fd, &settings) == 0) return true;
    if (errno != EINTR) return false;
  }
}

bool SetTerminalSettings(int fd, const termios& settings) {
  for (;;) {
    if (tcsetattr(fd, TCSANOW, &settings) == 0) return true;
    if (errno != EINTR) return false;
  }
}

}  // namespace host
