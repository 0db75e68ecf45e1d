#include "host/posix_display.h"

#include "host/screen_frame.h"

namespace host {

PosixDisplay::PosixDisplay(const TerminalCapabilities& capabilities, TerminalOutput& output)
    : writer_(capabilities), diff_(writer_.traits()), output_(output) {}

// The one copy of the memory: the frame is a view of it, and a repaint needs it.
void PosixDisplay::Present(const DisplayMemory& memory) {
  last_ = memory;
  Paint();
}

void PosixDisplay::Repaint() {
  if (!diff_.painted()) return;
  diff_.Forget();
  Paint();
}

void PosixDisplay::Paint() {
  if (!diff_.painted()) {
    terminal_ = output_.Measure();
    writer_.CoverRows(ScreenFrame(last_, terminal_).rows());
  }
  diff_.Diff(ScreenFrame(last_, terminal_), steps_);
  Send();
}

void PosixDisplay::Restore(const DisplayMemory& memory) {
  diff_.Restore(ScreenFrame(memory, terminal_), steps_);
  Send();
}

void PosixDisplay::Send() {
  bytes_.clear();
  writer_.Append(steps_, bytes_);
  steps_.clear();
  if (!bytes_.empty()) output_.Write(bytes_);
}

}  // namespace host
