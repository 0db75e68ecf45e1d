#pragma once

#include <optional>

#include "host/caller_connection.h"
#include "host/host.h"
#include "host/posix_display.h"
#include "host/posix_files.h"
#include "host/posix_keyboard.h"
#include "host/posix_standard_handles.h"
#include "host/posix_system.h"
#include "host/posix_terminal.h"

namespace host {

// The real host, on the caller's connection: standard input and output
// unless the host named a line of the caller's own, whose descriptor is then
// input and output both (standard input and output are not used). Each part is
// put back after the parts that use it: the keyboard and display first, the
// caller's terminal and its signals last.
class PosixHost final : public Host {
 public:
  explicit PosixHost(const CallerConnection& connection = {});

  System& system() override { return system_; }
  StandardHandles& standard_handles() override { return standard_; }
  Files& files() override { return files_; }
  Display& OpenDisplay() override;
  Keyboard& OpenKeyboard() override;

 private:
  PosixSystem system_;
  PosixTerminal terminal_;
  PosixStandardHandles standard_;
  PosixFiles files_;
  std::optional<PosixDisplay> display_;
  std::optional<PosixKeyboard> keyboard_;
};

}  // namespace host
