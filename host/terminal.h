#pragma once

#include "host/display_memory.h"
#include "host/terminal_wait.h"

namespace host {

// The text screen on a host terminal: a mirror of the display memory.
class Display {
 public:
  virtual ~Display() = default;
  // Brings the terminal in line with the display memory and the (hidden) cursor,
  // sending only what changed since the last call, and flushes.
  virtual void Present(const DisplayMemory& memory) = 0;
  // Paints the whole screen again from the memory last presented: the terminal
  // may show something else by now.
  virtual void Repaint() = 0;
  // Puts the terminal back as it was found, the cursor shown at the memory's cursor.
  virtual void Restore(const DisplayMemory& memory) = 0;
};

// What a wait for a key ended with.
struct KeyEvent {
  enum class Kind {
    kKey,           // `code` is the key's character code (0 for a function, cursor or editing key)
    kScreenLost,    // the terminal was resized, or given back after a stop: paint it all again
    kGone,          // the terminal hung up or the end was asked for: no key will come
    kTimedOut,      // the wait's deadline passed first
    kWatchedReady,  // `watched_fd`, one the wait watched, has input
  };
  Kind kind = Kind::kGone;
  int code = 0;
  int watched_fd = -1;
};

// The keyboard on a host terminal, in raw mode for the run.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Waits for the next key, or for something the caller must see to first:
  // the wait's deadline or a descriptor it watches among them.
  virtual KeyEvent WaitForKey(const TerminalWait& wait) = 0;
  KeyEvent ReadKey() { return WaitForKey({}); }
  // Whether a whole key is there to be read without waiting: the rest of a burst.
  virtual bool KeyWaiting() = 0;
  // Drops the keys already typed.
  virtual void DiscardTypeAhead() = 0;
  // Puts the terminal's input settings back as they were found.
  virtual void Restore() = 0;
};

}  // namespace host
