#pragma once

#include <poll.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/caller_connection.h"
#include "host/plain_terminal_text.h"
#include "host/posix_caller_output.h"
#include "host/posix_raw_mode.h"
#include "host/posix_terminal_capabilities.h"
#include "host/posix_terminal_guard.h"
#include "host/posix_terminal_output.h"
#include "host/telnet_filter.h"
#include "host/terminal_wait.h"

namespace host {

// The caller's connection: an input and an output descriptor, what the output
// terminal can do, the input terminal's settings, and the signals around them.
// Its wait hands back what happened; what to do about it, its callers decide.
//
// On standard input and output (each a terminal or not) the terminal's entry
// is read once, and the locale says how characters go. Where the host has said
// what the caller's terminal understands (an emulation: always so on a line of
// the caller's own, a socket or a serial line), that decides instead: ANSI is a
// screen and a keyboard in code page 437 with a fixed set of sequences, plain
// text neither; a terminal line is raw both ways from the start. A connection
// that speaks telnet has it taken out of the keys and put around the output,
// and its window-size reports are its resizes. On a line of the caller's own
// a failed write is a hang-up.
//
// Put back by construction: the input settings first, then what a signal would
// send to the screen is forgotten, then the dispositions of the signals.
class PosixTerminal {
 public:
  PosixTerminal(int input_fd, int output_fd, const CallerConnection& connection = {});
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  // Whether keys come as a terminal sends them (escape sequences and all), to
  // be read as a keyboard.
  bool InputIsTerminal() const { return keys_from_terminal_; }
  // Whether the keys' characters come as UTF-8 rather than one byte each.
  bool InputIsUtf8() const { return keys_in_utf8_; }
  bool OutputIsTerminal() const { return capabilities_.has_value(); }
  // Only when the output is a terminal.
  const TerminalCapabilities& capabilities() const { return *capabilities_; }
  // A terminal whose entry can place the cursor: one that can show the screen.
  bool OutputShowsScreen() const;
  // How plain lines must go to an output terminal that cannot show the screen.
  const PlainTextForm& plain_text_form() const { return plain_text_form_; }

  TerminalOutput& output() { return output_; }
  // From now on a signal that ends the program sends `bytes` to the output first.
  void PublishScreenReset(std::string bytes);

  // Raw mode on the input terminal, from now until LeaveRawMode or the end;
  // on a line whose emulation is given it is there from the start.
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
  // Drops what the input holds unread.
  void DiscardInput();

 private:
  std::optional<TerminalEvent> TakePendingEvent();
  int PollTimeout(const TerminalWait& wait) const;
  ReadResult ReadLine(std::span<std::uint8_t> into);
  ReadResult ReadKeysThroughTelnet(std::span<std::uint8_t> into);
  void TakeFromTelnet(std::string_view bytes);
  bool KeysTakenOut() const { return next_key_ < keys_.size(); }

  int input_fd_;
  bool input_is_tty_;
  bool own_line_;  // a socket or a serial line, not the standard handles
  bool emulation_given_;
  bool keys_from_terminal_;
  bool keys_in_utf8_;
  std::optional<TerminalCapabilities> capabilities_;
  PlainTextForm plain_text_form_;
  TerminalGuard guard_;  // armed before, and disarmed after, everything below
  PosixTerminalOutput wire_;
  std::unique_ptr<TelnetFilter> telnet_;
  PosixCallerOutput output_;
  std::string keys_;  // keys taken out of telnet and not yet read
  std::size_t next_key_ = 0;
  bool input_ended_ = false;
  TerminalGuard::Requests pending_;
  std::vector<pollfd> poll_set_;
  std::optional<TerminalGuard::PublishedReset> screen_reset_;
  std::optional<RawMode> raw_mode_;
};

}  // namespace host
