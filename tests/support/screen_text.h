#pragma once

#include <string>

#include "host/display_memory.h"

namespace testing_host {

// The character codes of one row of the display memory, columns 1 to 80.
inline std::string RowText(const host::DisplayMemory& memory, int row) {
  std::string text;
  for (int column = 1; column <= host::DisplayMemory::kColumns; ++column) {
    text.push_back(static_cast<char>(memory.At(row, column).code));
  }
  return text;
}

}  // namespace testing_host
