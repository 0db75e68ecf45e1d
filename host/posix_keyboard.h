#pragma once

#include <termios.h>

#include <functional>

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

  // Called while waiting for a key when the terminal was resized or continued.
  void OnRepaint(std::function<void()> repaint) { repaint_ = std::move(repaint); }

 private:
  // The next byte, waiting at most `timeout_ms` (-1: for ever); nothing on a
  // timeout. Sets `gone_` when the terminal has hung up.
  std::optional<std::uint8_t> NextByte(int timeout_ms);

  int fd_;
  termios original_{};
  bool raw_ = false;
  bool gone_ = false;
  KeyDecoder decoder_;
  std::function<void()> repaint_;
};

}  // namespace host
