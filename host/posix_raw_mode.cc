#include "host/posix_raw_mode.h"

#include "host/posix_terminal_settings.h"

namespace host {
namespace {

termios RawFrom(const termios& found, bool raw_output) {
  termios raw = found;
  // No echo and no line editing: a key is delivered as typed, and shown by nobody.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  // No signal keys: Ctrl-C, Ctrl-\ and Ctrl-Z arrive as codes 3, 28 and 26.
  raw.c_lflag &= ~static_cast<tcflag_t>(ISIG);
  // No flow control (Ctrl-S, Ctrl-Q are keys) and Enter stays CR, as on the PC.
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
  // No output mapping: no CR added before a line feed, nothing else changed.
  if (raw_output) raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

}  // namespace

RawMode::RawMode(TerminalGuard& guard, int fd, bool raw_output) : fd_(fd) {
  if (!GetTerminalSettings(fd_, found_)) return;
  raw_ = RawFrom(found_, raw_output);
  published_.emplace(guard, fd_, found_);
  entered_ = SetTerminalSettings(fd_, raw_);
}

void RawMode::Reenter() {
  if (entered_) SetTerminalSettings(fd_, raw_);
}

void RawMode::Leave() {
  if (!entered_) return;
  SetTerminalSettings(fd_, found_);
  entered_ = false;
}

}  // namespace host
