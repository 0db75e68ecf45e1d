#pragma once

#include <optional>

#include "host/display_memory.h"

namespace host {

// The text screen on a host terminal: a mirror of the display memory.
class Display {
 public:
  virtual ~Display() = default;
  // Brings the terminal in line with the display memory and the (hidden) cursor,
  // sending only what changed since the last call, and flushes.
  virtual void Present(const DisplayMemory& memory) = 0;
  // Puts the terminal back as it was found, the cursor shown at the memory's cursor.
  virtual void Restore(const DisplayMemory& memory) = 0;
};

// The keyboard on a host terminal, in raw mode for the run.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Waits for one key and gives its character code (0 for a function, cursor or
  // editing key); nothing when the terminal is gone.
  virtual std::optional<int> ReadKeyCode() = 0;
  // Drops the keys already typed.
  virtual void DiscardTypeAhead() = 0;
  // Puts the terminal's input settings back as they were found.
  virtual void Restore() = 0;
};

}  // namespace host
