#pragma once

#include <cstdint>
#include <vector>

namespace host {

// One character cell of the text screen: a code page 437 code and a PC attribute
// (foreground in the low nibble, background in bits 4-6, blink in bit 7).
struct Cell {
  std::uint8_t code = ' ';
  std::uint8_t attribute = 7;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The display memory of the text page and the hardware cursor: what the console
// stores into and the terminal mirrors.
struct DisplayMemory {
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  std::vector<Cell> cells = std::vector<Cell>(kColumns * kRows);
  int cursor_row = 1;     // 1-based
  int cursor_column = 1;  // 1-based, at most kColumns

  Cell& At(int row, int column) { return cells[static_cast<std::size_t>((row - 1) * kColumns + column - 1)]; }
  const Cell& At(int row, int column) const {
    return cells[static_cast<std::size_t>((row - 1) * kColumns + column - 1)];
  }
};

}  // namespace host
