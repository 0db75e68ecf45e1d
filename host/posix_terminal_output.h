#pragma once

#include "host/terminal_output.h"

namespace host {

// The display's output on a terminal's file descriptor.
class PosixTerminalOutput final : public TerminalOutput {
 public:
  explicit PosixTerminalOutput(int fd) : fd_(fd) {}

  void Write(std::string_view bytes) override;
  TerminalGeometry Measure() override;

 private:
  int fd_;
};

}  // namespace host
