#include "host/posix_host.h"

#include <unistd.h>

#include "host/posix_input_wait.h"
#include "host/posix_terminal_capabilities.h"
#include "host/posix_terminal_guard.h"

namespace host {

PosixHost::PosixHost() {
  terminal_guard::Install();
  SetScreenRequestHandler([this](const terminal_guard::Requests& requests) {
    // Whoever stopped the program may have changed the terminal: it is taken back.
    if (requests.continued && keyboard_) keyboard_->EnterRawMode();
    if (display_) display_->Repaint();
  });
}

PosixHost::~PosixHost() {
  // The keyboard puts the terminal back first; only then may a signal stop caring.
  keyboard_.reset();
  terminal_guard::Disarm();
  SetScreenRequestHandler(nullptr);
}

Display& PosixHost::OpenDisplay() {
  if (!display_) {
    display_ = std::make_unique<PosixDisplay>(LoadTerminalCapabilities(STDOUT_FILENO), display_output_);
    terminal_guard::SetScreenReset(STDOUT_FILENO, display_->screen_reset());
  }
  return *display_;
}

Keyboard& PosixHost::OpenKeyboard() {
  if (!keyboard_) keyboard_ = std::make_unique<PosixKeyboard>(STDIN_FILENO);
  return *keyboard_;
}

}  // namespace host
