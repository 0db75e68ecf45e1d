#pragma once

#include <termios.h>

#include <string_view>

namespace host {

// Keeps the terminal sane around signals. Handlers do async-signal-safe work only,
// on state published before they can see it: precomputed bytes, tcsetattr, atomic
// flags and a byte written to a self-pipe that the key wait watches.
//
// - Every signal whose default action ends the process puts the terminal back,
//   then takes that default action (a core dump for a crash signal).
// - SIGHUP, SIGINT and SIGTERM during a key wait ask for the orderly end instead,
//   so the door still ends with exit code 0.
// - SIGTSTP puts the terminal back and stops; after any continue (SIGCONT) the key
//   wait takes the terminal back into the program's mode and repaints.
// - SIGWINCH asks the key wait for a repaint.
// - A signal ignored when the program started stays ignored.
namespace terminal_guard {

// Installs the handlers once; later calls do nothing.
void Install();

// From now on a signal puts `original` back on the keyboard's terminal `fd`.
void SaveInputSettings(int fd, const termios& original);
// From now on a signal writes `bytes` to the screen's terminal `fd` first.
void SetScreenReset(int fd, std::string_view bytes);
// Forgets the terminal: the orderly end has put it back itself.
void Disarm();

// Marks a wait for a key, during which an orderly-end signal ends the wait
// rather than the process.
class KeyWait {
 public:
  KeyWait();
  ~KeyWait();
  KeyWait(const KeyWait&) = delete;
  KeyWait& operator=(const KeyWait&) = delete;
};

// Readable when a signal has asked for something.
int RequestFd();
struct Requests {
  bool continued = false;  // after a stop, however it came
  bool resized = false;
  bool end = false;
};
// Empties the self-pipe and tells what was asked for since the last call.
Requests TakeRequests();

}  // namespace terminal_guard
}  // namespace host
