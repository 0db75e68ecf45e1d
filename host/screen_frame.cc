#include "host/screen_frame.h"

#include <algorithm>

namespace host {
namespace {

constexpr std::uint8_t kGreyOnBlack = 7;

// The note for a terminal of `columns` x `rows`, at most `columns` long.
std::string TooSmallNote(int columns, int rows) {
  const std::string size = std::to_string(columns) + " x " + std::to_string(rows);
  std::string note = "qtboard needs 80 x 25; this terminal is " + size;
  if (static_cast<int>(note.size()) > columns) note = "qtboard needs 80 x 25; this is " + size;
  if (static_cast<int>(note.size()) > columns) note = "needs 80 x 25, has " + size;
  if (static_cast<int>(note.size()) > columns) note.resize(static_cast<std::size_t>(std::max(columns, 0)));
  return note;
}

}  // namespace

ScreenFrame::ScreenFrame(const DisplayMemory& memory, const TerminalGeometry& terminal)
    : memory_(memory),
      terminal_(terminal),
      rows_(DisplayMemory::kRows),
      columns_(std::min(DisplayMemory::kColumns, terminal.columns)),
      board_rows_(DisplayMemory::kRows) {
  // A terminal too small in either way has the note on its own last row, below
  // whatever of the board fits above it.
  if (terminal.rows < DisplayMemory::kRows || terminal.columns < DisplayMemory::kColumns) {
    rows_ = terminal.rows;
    board_rows_ = std::min(rows_ - 1, DisplayMemory::kRows);
    note_ = TooSmallNote(columns_, terminal.rows);
  }
}

Cell ScreenFrame::At(int row, int column) const {
  if (row <= board_rows_) return memory_.At(row, column);
  const auto at = static_cast<std::size_t>(column - 1);
  const bool note = row == rows_ && at < note_.size();
  return Cell{note ? static_cast<std::uint8_t>(note_[at]) : std::uint8_t{' '}, kGreyOnBlack};
}

int ScreenFrame::cursor_row() const { return std::min(memory_.cursor_row, rows_); }
int ScreenFrame::cursor_column() const { return std::min(memory_.cursor_column, columns_); }

}  // namespace host
