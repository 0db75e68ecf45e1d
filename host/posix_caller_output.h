#pragma once

#include <optional>
#include <string_view>

#include "host/posix_terminal_output.h"
#include "host/telnet_filter.h"
#include "host/terminal_output.h"

namespace host {

// What the display and the plain route write to: the caller's connection, in
// telnet's framing where it speaks telnet. Once the caller has reported its
// window's size, that is the terminal's size; until then the line is asked.
class PosixCallerOutput final : public TerminalOutput {
 public:
  // Without `telnet` the bytes go out as they are.
  PosixCallerOutput(PosixTerminalOutput& wire, TelnetFilter* telnet) : wire_(wire), telnet_(telnet) {}

  void Write(std::string_view bytes) override;
  TerminalGeometry Measure() override;

  // Sends what the telnet filter holds for the caller at once: an answer to a
  // negotiation must not wait for the next frame.
  void SendAnswers();
  // The caller's window-size report; true when the size differs from the one
  // known so far.
  bool TakeWindowSize(const WindowSize& size);

 private:
  PosixTerminalOutput& wire_;
  TelnetFilter* telnet_;
  std::optional<TerminalGeometry> reported_;
};

}  // namespace host
