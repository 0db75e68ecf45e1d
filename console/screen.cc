/*
 * Keeps two cursors over one display memory. Show, EndLine, Clear and MoveTo move row_ and column_
 * and then copy them to the hardware cursor, while WriteDirect moves the hardware cursor itself
 * and touches row_ and column_ just at the end of a CR LF pair.
 */
#include "console/screen.h"

#include <algorithm>

namespace console {

void Screen::Show(std::uint8_t code, std::uint8_t attribute) {
  // A full row wraps only when another character comes, so an EndLine right after the last column
  // moves down one row, not two.
  if (column_ == kPendingWrap) EndLine(attribute);
  memory_.At(row_, column_) = host::Cell{code, attribute};
  ++column_;
  PlaceHardwareCursor();
}

void Screen::EndLine(std::uint8_t attribute) {
  column_ = 1;
  if (row_ <= kHeight - 2) {
    ++row_;
  } else {
    ScrollViewport(attribute);
    row_ = kHeight - 1;
  }
  PlaceHardwareCursor();
}

void Screen::Clear(std::uint8_t attribute) {
  std::fill(memory_.cells.begin(), memory_.cells.end(), host::Cell{' ', attribute});
  MoveTo(1, 1);
}

void Screen::MoveTo(int row, int column) {
  row_ = row;
  column_ = column;
  PlaceHardwareCursor();
}

std::vector<host::Cell>::iterator Screen::RowStart(int row) {
  return memory_.cells.begin() + static_cast<std::ptrdiff_t>(row - 1) * kWidth;
}

void Screen::ScrollViewport(std::uint8_t attribute) {
  // The end of the range is the start of row kHeight, so that row is neither moved nor blanked.
  std::copy(RowStart(2), RowStart(kHeight), RowStart(1));
  std::fill(RowStart(kHeight - 1), RowStart(kHeight), host::Cell{' ', attribute});
}

void Screen::PlaceHardwareCursor() {
  memory_.cursor_row = row_;
  memory_.cursor_column = std::min(column_, kWidth);
}

void Screen::WriteDirect(std::uint8_t byte) {
  int& row = memory_.cursor_row;
  int& column = memory_.cursor_column;
  const bool pair_ends = after_direct_cr_ && byte == '\n';
  after_direct_cr_ = byte == '\r';
  if (byte == '\r') {
    column = 1;
  } else if (byte == '\n') {
    if (row < kHeight) {
      ++row;
    } else {
      // The whole screen scrolls, the last row included.
      const std::uint8_t attribute = memory_.At(row, column).attribute;
      std::copy(RowStart(2), memory_.cells.end(), RowStart(1));
      std::fill(RowStart(kHeight), memory_.cells.end(), host::Cell{' ', attribute});
    }
  } else {
    memory_.At(row, column).code = byte;
    if (++column > kWidth) {
      column = 1;
      // after_direct_cr_ is already false here, so this line feed leaves row_ and column_ alone.
      WriteDirect('\n');
    }
  }
  if (pair_ends) {
    row_ = std::min(row_ + 1, kHeight - 1);
    column_ = 1;
  }
}

}  // namespace console
