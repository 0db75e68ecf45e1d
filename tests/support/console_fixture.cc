/*
 * Takes a row's text from the console's own memory.
 */
#include "support/console_fixture.h"

#include "support/screen_text.h"

namespace testing_host {

std::string ConsoleOnScreen::Row(int row) const { return RowText(console.memory(), row); }

}  // namespace testing_host
