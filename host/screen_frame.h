#pragma once

#include <string>

#include "host/display_memory.h"
#include "host/terminal_output.h"

namespace host {

// What a terminal should show of the display memory: the part that fits it
// and, on the last row of a terminal smaller than 80 x 25, a note of the size
// the board needs. A view: the memory is not copied.
class ScreenFrame {
 public:
  ScreenFrame(const DisplayMemory& memory, const TerminalGeometry& terminal);

  const TerminalGeometry& terminal() const { return terminal_; }
  int rows() const { return rows_; }        // 25, or the rows of a terminal too small
  int columns() const { return columns_; }  // at most 80
  Cell At(int row, int column) const;
  int cursor_row() const;
  int cursor_column() const;

 private:
  const DisplayMemory& memory_;
  TerminalGeometry terminal_;
  int rows_;
  int columns_;
  int board_rows_;
  std::string note_;
};

}  // namespace host
