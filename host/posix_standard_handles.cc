/*
 * Gathers output in a string until Flush hands it on in one write, and turns the terminal's events
 * into single bytes or an end. The end of the input is final: once seen, a later wait answers at
 * once without asking the terminal. The terminal is held by reference and must outlive this
 * object, whose destructor still flushes.
 */
#include "host/posix_standard_handles.h"

namespace host {

PosixStandardHandles::PosixStandardHandles(PosixTerminal& terminal)
    : terminal_(terminal), plain_terminal_(terminal.OutputIsTerminal() && !terminal.OutputShowsScreen()) {}

PosixStandardHandles::~PosixStandardHandles() { Flush(); }

void PosixStandardHandles::Write(std::string_view bytes) {
  if (plain_terminal_) {
    pending_ += ForPlainTerminal(bytes, terminal_.plain_text_form());
  } else {
    pending_.append(bytes);
  }
}

void PosixStandardHandles::Flush() {
  terminal_.output().Write(pending_);
  pending_.clear();
}

// Only the byte or the end matters here: the screen, if any, is not this read's business.
ByteEvent PosixStandardHandles::WaitForByte(const TerminalWait& wait) {
  while (!input_ended_) {
    const TerminalEvent event = terminal_.Wait(wait);
    if (event.kind == TerminalEvent::Kind::kEndRequested || event.kind == TerminalEvent::Kind::kHungUp) break;
    if (event.kind == TerminalEvent::Kind::kTimedOut) return {ByteEvent::Kind::kTimedOut};
    if (event.kind == TerminalEvent::Kind::kWatchedReady) {
      return {ByteEvent::Kind::kWatchedReady, 0, event.watched_fd};
    }
    if (event.kind != TerminalEvent::Kind::kInputReady) continue;
    std::uint8_t byte = 0;
    const PosixTerminal::ReadResult read = terminal_.Read(std::span(&byte, 1));
    if (read.count == 1) return {ByteEvent::Kind::kByte, byte};
    // A read may bring neither a byte nor the end, as when telnet used up all that came; the loop
    // then waits again.
    if (read.ended) break;
  }
  input_ended_ = true;
  return {ByteEvent::Kind::kEnded};
}

}  // namespace host
