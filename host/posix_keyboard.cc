#include "host/posix_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "host/posix_locale.h"
#include "host/posix_terminal_guard.h"

namespace host {
namespace {

// How long the rest of an escape sequence may take before a lone ESC counts as Esc.
constexpr int kEscapeTimeoutMs = 50;

}  // namespace

PosixKeyboard::PosixKeyboard(int fd) : fd_(fd), decoder_(LocaleIsUtf8()) {
  if (tcgetattr(fd_, &original_) != 0) return;
  termios raw = original_;
  // No echo and no line editing: a key is delivered as typed, and shown by nobody.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  // No signal keys: Ctrl-C, Ctrl-\ and Ctrl-Z arrive as codes 3, 28 and 26.
  raw.c_lflag &= ~static_cast<tcflag_t>(ISIG);
  // No flow control (Ctrl-S, Ctrl-Q are keys) and Enter stays CR, as on the PC.
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  terminal_guard::SaveInputSettings(fd_, original_, raw);
  terminal_guard::Install();
  raw_ = tcsetattr(fd_, TCSANOW, &raw) == 0;
}

PosixKeyboard::~PosixKeyboard() { Restore(); }

std::optional<std::uint8_t> PosixKeyboard::NextByte(int timeout_ms) {
  while (!gone_) {
    pollfd ready[2] = {{fd_, POLLIN, 0}, {terminal_guard::RequestFd(), POLLIN, 0}};
    const int polled = poll(ready, ready[1].fd >= 0 ? 2 : 1, timeout_ms);
    if (polled < 0 && errno == EINTR) continue;
    if (polled == 0) return std::nullopt;
    if (polled < 0 || (ready[0].revents & (POLLERR | POLLNVAL)) != 0) break;
    const terminal_guard::Requests requests = terminal_guard::TakeRequests();
    if (requests.end) break;
    if (requests.repaint && repaint_) repaint_();
    if ((ready[0].revents & (POLLIN | POLLHUP)) == 0) continue;
    std::uint8_t byte = 0;
    const ssize_t got = read(fd_, &byte, 1);
    if (got == 1) return byte;
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    break;  // 0 bytes, EIO or a hang-up: the terminal is gone
  }
  gone_ = true;
  return std::nullopt;
}

std::optional<int> PosixKeyboard::ReadKeyCode() {
  for (;;) {
    const std::optional<std::uint8_t> byte = NextByte(decoder_.pending() ? kEscapeTimeoutMs : -1);
    if (gone_) return std::nullopt;
    const std::optional<int> key = byte ? decoder_.Feed(*byte) : decoder_.Timeout();
    if (key) return key;
  }
}

void PosixKeyboard::DiscardTypeAhead() {
  tcflush(fd_, TCIFLUSH);
  decoder_.Reset();
}

void PosixKeyboard::Restore() {
  if (!raw_) return;
  tcsetattr(fd_, TCSANOW, &original_);
  raw_ = false;
}

}  // namespace host
