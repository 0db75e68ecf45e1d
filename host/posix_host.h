#pragma once

#include <unistd.h>

#include <memory>

#include "host/host.h"
#include "host/posix_display.h"
#include "host/posix_files.h"
#include "host/posix_keyboard.h"
#include "host/posix_standard_handles.h"
#include "host/posix_system.h"
#include "host/posix_terminal_output.h"

namespace host {

class PosixHost final : public Host {
 public:
  PosixHost();
  ~PosixHost() override;

  System& system() override { return system_; }
  StandardHandles& standard_handles() override { return standard_; }
  Files& files() override { return files_; }
  Display& OpenDisplay() override;
  Keyboard& OpenKeyboard() override;

 private:
  PosixSystem system_;
  PosixStandardHandles standard_;
  PosixFiles files_;
  PosixTerminalOutput display_output_{STDOUT_FILENO};
  std::unique_ptr<PosixDisplay> display_;
  std::unique_ptr<PosixKeyboard> keyboard_;
};

}  // namespace host
