#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/posix_terminal_capabilities.h"
#include "host/posix_terminal_output.h"
#include "host/terminal.h"

namespace host {

// The text screen mirrored onto the terminal on standard output through its
// terminfo entry: code page 437 as UTF-8 in a UTF-8 locale (else as the raw
// byte), the 16 PC colours and blink where the entry has colours, the cursor
// hidden while the program runs. Each frame is one write holding only what
// changed, sent the cheapest way the entry offers. The main screen is kept, not
// the alternate one, so what the end leaves stays visible afterwards.
//
// A terminal smaller than 80 x 25 shows what fits, and on its last row a note
// of the size the board needs.
class PosixDisplay final : public Display {
 public:
  PosixDisplay(PosixTerminalOutput& output, TerminalCapabilities caps);

  void Present(const DisplayMemory& memory) override;
  void Restore(const DisplayMemory& memory) override;
  // Paints the whole screen again, after a resize or a return from a stop.
  void Repaint() override;
  // What puts the screen back when the program is cut short: attributes reset,
  // the cursor shown, margins as they were.
  std::string ResetBytes() const { return reset_attributes_ + show_cursor_ + auto_margins_on_; }

 private:
  // The terminal's attributes as last set: colour numbers, -1 for its default.
  struct Pen {
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool blink = false;
    friend bool operator==(const Pen&, const Pen&) = default;
  };

  void MeasureTerminal();
  std::vector<Cell> Frame(const DisplayMemory& memory) const;
  void AppendWipe();
  void AppendRow(int row, const std::vector<Cell>& frame);
  void AppendMove(int row, int column, const std::vector<Cell>& frame);
  std::string Rewritten(int row, int from, int to, const std::vector<Cell>& frame) const;
  void AppendPen(const Pen& wanted);
  void AppendPenFor(const Cell& cell);
  void AppendCell(std::string& out, const Cell& cell) const;
  void AppendCellAt(int row, int column, const Cell& cell);
  Pen PenOf(std::uint8_t attribute) const;
  bool LooksSame(const Cell& a, const Cell& b) const;
  bool PenShows(const Cell& cell) const;
  bool CanEraseWith(int background) const;
  Cell& Shown(int row, int column) { return shown_[Index(row, column)]; }
  std::size_t Index(int row, int column) const {
    return static_cast<std::size_t>((row - 1) * grid_columns_ + column - 1);
  }

  PosixTerminalOutput& output_;
  int fd_;
  bool utf8_;
  TerminalCapabilities caps_;
  std::string reset_attributes_, hide_cursor_, show_cursor_, wipe_screen_, erase_line_, home_, carriage_return_,
      down_one_, right_one_, bold_, blink_, auto_margins_off_, auto_margins_on_;
  int terminal_rows_ = DisplayMemory::kRows;
  int terminal_columns_ = DisplayMemory::kColumns;
  int grid_rows_ = DisplayMemory::kRows;  // the rows and columns the frame covers
  int grid_columns_ = DisplayMemory::kColumns;
  bool too_small_ = false;
  bool newline_starts_line_ = false;
  std::vector<Cell> shown_;  // what the terminal shows; empty until the first paint
  DisplayMemory last_;       // the memory last presented
  Pen pen_;
  int cursor_row_ = 0;  // where the terminal's cursor stands; 0 when not known
  int cursor_column_ = 0;
  std::string out_;
};

}  // namespace host
