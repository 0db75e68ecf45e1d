#pragma once

#include <termios.h>

namespace host {

// tcgetattr and tcsetattr, asked again when a signal interrupts them. Both are
// safe to call from a signal handler.
bool GetTerminalSettings(int fd, termios& settings);
bool SetTerminalSettings(int fd, const termios& settings);

}  // namespace host
