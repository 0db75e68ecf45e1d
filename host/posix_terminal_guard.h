#pragma once

#include <termios.h>

#include <string_view>

namespace host {

// Keeps the terminal sane around signals. The handlers use async-signal-safe calls
// only: precomputed bytes, tcsetattr, and a byte written to a self-pipe that the
// key wait watches. A fatal signal puts the terminal back and takes its default
// action; a stop (SIGTSTP) puts it back, stops, and on return enters the program's
// mode again; a resize or a continue asks for a repaint through the self-pipe.
// A hang-up or a request to terminate, while the keyboard is the terminal, asks
// for the orderly end the same way, so the door still ends with exit code 0.
namespace terminal_guard {

void SaveInputSettings(int fd, const termios& original, const termios& raw);
void SetResetSequence(int fd, std::string_view bytes);
// Installs the handlers once; safe to call again.
void Install();
// The self-pipe's read end: readable after a resize, a continue, a hang-up or a
// request to terminate.
int RequestFd();
struct Requests {
  bool repaint = false;
  bool end = false;
};
// Empties the self-pipe and tells what was asked for.
Requests TakeRequests();
// Forgets the terminal, for the orderly end, which restores it itself.
void Disarm();

}  // namespace terminal_guard
}  // namespace host
