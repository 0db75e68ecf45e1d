#include "support/console_fixture.h"

namespace testing_host {

std::string ConsoleOnScreen::Row(int row) const {
  std::string text;
  for (int column = 1; column <= host::DisplayMemory::kColumns; ++column) {
    text.push_back(static_cast<char>(console.memory().At(row, column).code));
  }
  return text;
}

}  // namespace testing_host
