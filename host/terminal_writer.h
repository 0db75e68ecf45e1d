#pragma once

#include <array>
#include <string>
#include <vector>

#include "host/frame_diff.h"
#include "host/terminal_capabilities.h"

namespace host {

// Turns the diff's steps into the bytes a terminal takes. Every capability is
// expanded once, here, with its padding as terminfo's rules want it: the fixed
// strings, the 16 colours each way, each cup, hpa and cuf the screen can need,
// and each code page 437 character as the terminal's encoding writes it.
class TerminalWriter {
 public:
  explicit TerminalWriter(const TerminalCapabilities& capabilities);

  // What the terminal can do and what each way costs, for the diff.
  const TerminalTraits& traits() const { return traits_; }
  // Makes cup ready for a screen of `rows` (25, or more on a terminal too narrow).
  void CoverRows(int rows);

  void Append(const std::vector<DrawStep>& steps, std::string& out) const;

  // What puts the terminal's screen modes back (attributes, cursor, margins) at
  // once: for a signal handler to send as it is.
  const std::string& screen_reset() const { return screen_reset_; }

 private:
  struct Glyph {
    std::string bytes;
    bool alternate = false;  // in the line-drawing set
  };

  std::string Filled(const std::string& capability, int first = 0, int second = 0) const;
  void SetUpGlyphs(const TerminalCapabilities& capabilities);
  void AppendText(const std::string& codes, std::string& out) const;
  void SetUpTraits(const TerminalCapabilities& capabilities);

  std::string move_form_;
  PaddingRule padding_;
  std::string hide_cursor_, show_cursor_, reset_attributes_, bold_, blink_, clear_, erase_line_, margins_off_,
      margins_on_, home_, line_start_, down_one_, right_one_, alternate_on_, alternate_off_;
  std::array<std::string, 16> foreground_;
  std::array<std::string, 16> background_;
  std::vector<std::string> move_;  // row by row of 80
  std::array<std::string, DisplayMemory::kColumns + 1> column_;
  std::array<std::string, DisplayMemory::kColumns + 1> right_;
  std::array<Glyph, 256> glyphs_;
  TerminalTraits traits_;
  std::string screen_reset_;
};

}  // namespace host
