#pragma once

#include <string>
#include <vector>

#include "host/frame_diff.h"
#include "host/terminal.h"
#include "host/terminal_capabilities.h"
#include "host/terminal_output.h"
#include "host/terminal_writer.h"

namespace host {

// The text screen mirrored onto a terminal: code page 437 as its encoding
// wants it, the 16 PC colours and blink where it has colours, the cursor
// hidden while the program runs. Each frame is one write holding only what
// changed, sent the cheapest way the terminal offers. The main screen is kept,
// not the alternate one, so what the end leaves stays visible afterwards.
//
// A terminal smaller than 80 x 25 shows what fits, and on its last row a note
// of the size the board needs.
class PosixDisplay final : public Display {
 public:
  PosixDisplay(const TerminalCapabilities& capabilities, TerminalOutput& output);

  void Present(const DisplayMemory& memory) override;
  void Restore(const DisplayMemory& memory) override;
  // Paints the whole screen again, after a resize or a return from a stop.
  void Repaint() override;

  // What puts the terminal's screen modes back at once, for a signal handler.
  const std::string& screen_reset() const { return writer_.screen_reset(); }

 private:
  void Paint();
  void Send();

  TerminalWriter writer_;
  FrameDiff diff_;
  TerminalOutput& output_;
  TerminalGeometry terminal_;  // as measured at the last first paint
  DisplayMemory last_;         // the memory last presented
  std::vector<DrawStep> steps_;
  std::string bytes_;
};

}  // namespace host
