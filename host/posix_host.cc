#include "host/posix_host.h"

#include <unistd.h>

namespace host {

PosixHost::PosixHost() : terminal_(STDIN_FILENO, STDOUT_FILENO), standard_(terminal_) {}

Display& PosixHost::OpenDisplay() {
  if (!display_) {
    display_.emplace(terminal_.capabilities(), terminal_.output());
    terminal_.PublishScreenReset(display_->screen_reset());
  }
  return *display_;
}

Keyboard& PosixHost::OpenKeyboard() {
  if (!keyboard_) keyboard_.emplace(terminal_);
  return *keyboard_;
}

}  // namespace host
