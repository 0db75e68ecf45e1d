#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace testing_host {

// What the lines of a captured screen show of the board.

inline bool ShowsQuitLine(const std::vector<std::string>& lines) {
  return lines.size() >= 20 && lines[19] == std::string(38, ' ') + "<Q>uit";
}

// The note of a screen smaller than the board, on its last row.
inline bool ShowsNote(const std::vector<std::string>& lines, int columns, int rows) {
  const std::string size = std::to_string(columns) + " x " + std::to_string(rows);
  return lines.size() >= static_cast<std::size_t>(rows) && lines[rows - 1].find("80 x 25") != std::string::npos &&
         lines[rows - 1].find(size) != std::string::npos;
}

}  // namespace testing_host
