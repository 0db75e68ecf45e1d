#pragma once

#include <termios.h>

#include "host/key_decoder.h"
#include "host/terminal.h"

namespace host {

// Keys from the terminal on standard input, in raw mode for the run.
class PosixKeyboard final : public Keyboard {
 public:
  explicit PosixKeyboard(int fd);
  ~PosixKeyboard() override;

  std::optional<int> ReadKeyCode() override;
  void DiscardTypeAhead() override;
  void Restore() override;
  // Takes the terminal into the program's mode again, after a stop.
  void EnterRawMode();

 private:
  // The next byte, waiting at most `timeout_ms` (-1: for ever); nothing on a
  // timeout. Sets `gone_` when the terminal has hung up or the end was asked for.
  std::optional<std::uint8_t> NextByte(int timeout_ms);

  int fd_;
  termios original_{};
  termios raw_settings_{};
  bool have_settings_ = false;
  bool raw_ = false;
  bool gone_ = false;
  KeyDecoder decoder_;
};

}  // namespace host
