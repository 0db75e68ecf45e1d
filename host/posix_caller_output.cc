/*
 * Writes go straight to the wire, or through the telnet filter, whose pending output is then taken
 * and written.
 */
#include "host/posix_caller_output.h"

#include <string>

namespace host {

void PosixCallerOutput::Write(std::string_view bytes) {
  if (telnet_ == nullptr) {
    wire_.Write(bytes);
    return;
  }
  telnet_->Send(bytes);
  SendAnswers();
}

TerminalGeometry PosixCallerOutput::Measure() { return reported_ ? *reported_ : wire_.Measure(); }

void PosixCallerOutput::SendAnswers() {
  if (telnet_ == nullptr) return;
  const std::string outgoing = telnet_->TakeOutgoing();
  if (!outgoing.empty()) wire_.Write(outgoing);
}

bool PosixCallerOutput::TakeWindowSize(const WindowSize& size) {
  // Taken before reported_ changes, since Measure would then return the new size. Without an
  // earlier report, the comparison is with the size the wire measures.
  const TerminalGeometry before = Measure();
  TerminalGeometry reported;
  // A zero is a size the caller does not know: the board's own is assumed.
  if (size.columns > 0) reported.columns = size.columns;
  if (size.rows > 0) reported.rows = size.rows;
  reported_ = reported;
  return reported.columns != before.columns || reported.rows != before.rows;
}

}  // namespace host
