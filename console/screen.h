#pragma once

#include <cstdint>
#include <vector>

#include "host/display_memory.h"

namespace console {

// The screen writer: the cursor with its pending-wrap column, the text viewport
// (rows 1 to R-1) and its scrolling, over the display memory.
class Screen {
 public:
  static constexpr int kWidth = host::DisplayMemory::kColumns;
  static constexpr int kHeight = host::DisplayMemory::kRows;
  static constexpr int kPendingWrap = kWidth + 1;

  explicit Screen(host::DisplayMemory& memory) : memory_(memory) {}

  int row() const { return row_; }
  int column() const { return column_; }
  const host::DisplayMemory& memory() const { return memory_; }

  // Stores the character with `attribute` at the cursor, ending the line first when
  // the cursor stands in the pending-wrap column.
  void Show(std::uint8_t code, std::uint8_t attribute);
  // Column 1 of the next row; at the bottom of the viewport, or below it, the
  // viewport scrolls and the cursor ends on its last row.
  void EndLine(std::uint8_t attribute);
  void Clear(std::uint8_t attribute);
  // The caller has checked the place: row 1-R, column 1-W+1.
  void MoveTo(int row, int column);

  // The teletype writer of the fatal report: at the hardware cursor, keeping each
  // cell's attribute, scrolling the whole screen; the screen writer's cursor
  // follows each CR LF down, but never below the viewport.
  void WriteDirect(std::uint8_t byte);
  // Brings the hardware cursor back to the screen writer's cursor.
  void PlaceHardwareCursor();

 private:
  void ScrollViewport(std::uint8_t attribute);
  std::vector<host::Cell>::iterator RowStart(int row);

  host::DisplayMemory& memory_;
  int row_ = 1;
  int column_ = 1;
  bool after_direct_cr_ = false;
};

}  // namespace console
