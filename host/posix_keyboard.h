#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "host/key_decoder.h"
#include "host/posix_terminal.h"
#include "host/terminal.h"

namespace host {

// Keys from the caller's input terminal, in raw mode for the run. What the
// terminal has is read at once, so that a burst of keys costs one read per
// buffer, not one per key.
class PosixKeyboard final : public Keyboard {
 public:
  explicit PosixKeyboard(PosixTerminal& terminal);

  KeyEvent WaitForKey(const TerminalWait& wait) override;
  bool KeyWaiting() override;
  void DiscardTypeAhead() override;
  void Restore() override { terminal_.LeaveRawMode(); }

 private:
  // Feeds the bytes read until a key is whole or none is left.
  void DecodeRead();
  // Reads what the terminal has; it is gone when it has nothing more to give.
  void ReadMore();

  PosixTerminal& terminal_;
  KeyDecoder decoder_;
  std::array<std::uint8_t, 4096> read_{};
  std::size_t next_ = 0;  // the first byte of `read_` not yet fed
  std::size_t end_ = 0;
  std::optional<int> key_;  // a key decoded and not yet delivered
  bool gone_ = false;
};

}  // namespace host
