#pragma once

#include <string>
#include <vector>

#include "host/terminal.h"

namespace host {

// The text screen mirrored onto the terminal on standard output through its
// terminfo entry: code page 437 as UTF-8 in a UTF-8 locale (else as the raw
// byte), the 16 PC colours and blink, the cursor hidden while the program runs.
// The main screen is kept, not the alternate one, so the last board or report
// stays visible after the end.
class PosixDisplay final : public Display {
 public:
  explicit PosixDisplay(int fd);

  void Present(const DisplayMemory& memory) override;
  void Restore(const DisplayMemory& memory) override;
  // Paints the whole screen again, after a resize or a return from a stop.
  void Repaint();

 private:
  struct Capabilities {
    std::string move;              // cup, a tiparm format
    std::string reset_attributes;  // sgr0
    std::string foreground;        // setaf, a tiparm format
    std::string background;        // setab
    std::string bold;
    std::string blink;
    std::string hide_cursor;       // civis
    std::string show_cursor;       // cnorm
    std::string wipe_screen;       // clear
    std::string auto_margins_off;  // rmam
    std::string auto_margins_on;   // smam
    bool from_terminfo = false;    // else the ANSI sequences, which need no padding
    int colours = 8;
    bool scrolls_at_last_cell = false;  // am without xenl
  };

  static Capabilities LoadCapabilities(int fd);
  std::string Padded(const std::string& capability) const;
  void MeasureTerminal();
  void AppendChangedCells(const DisplayMemory& memory);
  void AppendMove(int row, int column);
  void AppendAttribute(std::uint8_t attribute);
  void AppendCell(const Cell& cell);

  int fd_;
  bool utf8_;
  Capabilities caps_;
  std::vector<Cell> shown_;                   // what the terminal shows; empty until the first paint
  DisplayMemory last_;                        // the memory last presented
  int terminal_rows_ = DisplayMemory::kRows;  // the terminal's size at the last full paint
  int terminal_columns_ = DisplayMemory::kColumns;
  std::string out_;
};

}  // namespace host
