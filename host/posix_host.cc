/*
 * Wires the host's parts to one terminal connection. Display and keyboard are built on first
 * request and then kept; building the keyboard already puts the terminal in raw mode.
 */
#include "host/posix_host.h"

#include <unistd.h>

namespace host {

namespace {

bool OnStandardHandles(const CallerConnection& connection) {
  return connection.kind == CallerConnection::Kind::kStandardHandles;
}

}  // namespace

PosixHost::PosixHost(const CallerConnection& connection)
    : terminal_(OnStandardHandles(connection) ? STDIN_FILENO : connection.descriptor,
                OnStandardHandles(connection) ? STDOUT_FILENO : connection.descriptor, connection),
      standard_(terminal_) {}

Display& PosixHost::OpenDisplay() {
  if (!display_) {
    display_.emplace(terminal_.capabilities(), terminal_.output());
    // Done once, as soon as the display that holds the string exists.
    terminal_.PublishScreenReset(display_->screen_reset());
  }
  return *display_;
}

Keyboard& PosixHost::OpenKeyboard() {
  if (!keyboard_) keyboard_.emplace(terminal_);
  return *keyboard_;
}

}  // namespace host
