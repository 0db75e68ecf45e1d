#pragma once

#include <string_view>
#include <termios.h>

namespace host {

// Puts the terminal back when the process dies of a signal: the saved input
// settings and a precomputed reset sequence, written with async-signal-safe calls
// only, then the signal's default action.
namespace terminal_guard {

void SaveInputSettings(int fd, const termios& settings);
void SetResetSequence(int fd, std::string_view bytes);
// Installs the handlers once; safe to call again.
void Install();
// Runs the restore now (the orderly end does it itself and then calls Disarm).
void Disarm();

}  // namespace terminal_guard
}  // namespace host
