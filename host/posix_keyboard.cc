#include "host/posix_keyboard.h"

#include <unistd.h>

#include <cerrno>

#include "host/posix_input_wait.h"
#include "host/posix_locale.h"
#include "host/posix_terminal_guard.h"
#include "host/posix_terminal_settings.h"

namespace host {
namespace {

// How long the rest of an escape sequence may take before a lone ESC counts as Esc.
constexpr int kEscapeTimeoutMs = 50;

termios RawFrom(const termios& original) {
  termios raw = original;
  // No echo and no line editing: a key is delivered as typed, and shown by nobody.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  // No signal keys: Ctrl-C, Ctrl-\ and Ctrl-Z arrive as codes 3, 28 and 26.
  raw.c_lflag &= ~static_cast<tcflag_t>(ISIG);
  // No flow control (Ctrl-S, Ctrl-Q are keys) and Enter stays CR, as on the PC.
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

}  // namespace

PosixKeyboard::PosixKeyboard(int fd) : fd_(fd), decoder_(LocaleIsUtf8()) {
  if (!GetTerminalSettings(fd_, original_)) return;
  have_settings_ = true;
  raw_settings_ = RawFrom(original_);
  terminal_guard::SaveInputSettings(fd_, original_);
  EnterRawMode();
}

PosixKeyboard::~PosixKeyboard() { Restore(); }

void PosixKeyboard::EnterRawMode() {
  if (have_settings_) raw_ = SetTerminalSettings(fd_, raw_settings_);
}

std::optional<std::uint8_t> PosixKeyboard::NextByte(int timeout_ms) {
  while (!gone_) {
    const InputWaitResult waited = WaitForInput(fd_, timeout_ms);
    if (waited == InputWaitResult::kTimedOut) return std::nullopt;
    if (waited == InputWaitResult::kEndRequested) break;
    std::uint8_t byte = 0;
    const ssize_t got = read(fd_, &byte, 1);
    if (got == 1) return byte;
    if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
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
  SetTerminalSettings(fd_, original_);
  raw_ = false;
}

}  // namespace host
