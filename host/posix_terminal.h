#pragma once

#include <poll.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/plain_terminal_text.h"
#include "host/posix_raw_mode.h"
#include "host/posix_terminal_capabilities.h"
#include "host/posix_terminal_guard.h"
#include "host/posix_terminal_output.h"
#include "host/terminal_wait.h"

namespace host {

// The caller's connection: an input and an output descriptor (standard input and
// output, each a terminal or not), what the output terminal can do (its entry
// read once), the input terminal's settings, and the signals around them. Its
// wait hands back what happened; what to do about it, its callers decide.
//
// Put back by construction: the input settings first, then what a signal would
// send to the screen is forgotten, then the dispositions of the signals.
class PosixTerminal {
 public:
  PosixTerminal(int input_fd, int output_fd);
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  bool InputIsTerminal() const { return input_is_terminal_; }
  bool OutputIsTerminal() const { return capabilities_.has_value(); }
  // Only when the output is a terminal.
  const TerminalCapabilities& capabilities() const { return *capabilities_; }
  // A terminal whose entry can place the cursor: one that can show the screen.
  bool OutputShowsScreen() const;
  // How plain lines must go to an output terminal that cannot show the screen.
  const PlainTextForm& plain_text_form() const { return plain_text_form_; }

  PosixTerminalOutput& output() { return output_; }
  // From now on a signal that ends the program sends `bytes` to the output first.
  void PublishScreenReset(std::string bytes);

  // Raw mode on the input terminal, from now until LeaveRawMode or the end.
  void EnterRawMode();
  void LeaveRawMode();

  // Waits for input, a signal's request, a watched descriptor or the deadline.
  // After a continue the input terminal is in raw mode again when it was. Once
  // the end is asked for every wait tells so at once, and the output stops
  // waiting long for a caller who reads nothing.
  TerminalEvent Wait(const TerminalWait& wait = {});
  // Whether the input has something to read (or to tell) right now.
  bool InputWaiting();

  struct ReadResult {
    std::size_t count = 0;
    bool ended = false;  // the end of the input, a hang-up or an error
  };
  // Reads what the input has, up to `into.size()` bytes; after Wait said so it
  // does not block.
  ReadResult Read(std::span<std::uint8_t> into);
  // Drops what the input terminal holds unread.
  void DiscardInput();

 private:
  std::optional<TerminalEvent> TakeSignalEvent();
  int PollTimeout(const TerminalWait& wait) const;

  int input_fd_;
  bool input_is_terminal_;
  std::optional<TerminalCapabilities> capabilities_;
  PlainTextForm plain_text_form_;
  TerminalGuard guard_;  // armed before, and disarmed after, everything below
  PosixTerminalOutput output_;
  TerminalGuard::Requests pending_;
  std::vector<pollfd> poll_set_;
  std::optional<TerminalGuard::PublishedReset> screen_reset_;
  std::optional<RawMode> raw_mode_;
};

}  // namespace host
