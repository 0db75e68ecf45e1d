#include "host/posix_host.h"

#include <unistd.h>

#include <csignal>

#include "host/posix_terminal_guard.h"

namespace host {

PosixHost::PosixHost() {
  // A caller who hangs up must not kill the door in the middle of a write.
  std::signal(SIGPIPE, SIG_IGN);
}

PosixHost::~PosixHost() {
  // The keyboard puts the terminal back first; only then may a signal stop caring.
  keyboard_.reset();
  terminal_guard::Disarm();
}

Display& PosixHost::OpenDisplay() {
  if (!display_) display_ = std::make_unique<PosixDisplay>(STDOUT_FILENO);
  return *display_;
}

Keyboard& PosixHost::OpenKeyboard() {
  if (!keyboard_) {
    keyboard_ = std::make_unique<PosixKeyboard>(STDIN_FILENO);
    keyboard_->OnRepaint([this] {
      if (display_) display_->Repaint();
    });
  }
  return *keyboard_;
}

}  // namespace host
