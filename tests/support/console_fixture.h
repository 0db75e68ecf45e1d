#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/run_time_error.h"
#include "console/console.h"
#include "testing/fake_host.h"

namespace testing_host {

// A console on the screen route (or the standard-output route) of a fake host.
class ConsoleOnScreen {
 public:
  explicit ConsoleOnScreen(bool screen_route = true)
      : console(console::Routes{host.standard_double, screen_route ? &host.display_double : nullptr,
                                screen_route ? &host.keyboard_double : nullptr}) {}

  // The characters of one screen row, columns 1 to 80.
  std::string Row(int row) const;
  std::pair<int, int> Cursor() const { return {console.screen().row(), console.screen().column()}; }

  FakeHost host;
  console::Console console;
};

// Runs `action`, which must raise a run-time error, and gives its number.
template <typename Action>
int RunTimeErrorOf(Action action) {
  try {
    action();
  } catch (const base::RunTimeError& error) {
    return error.number;
  }
  ADD_FAILURE() << "no run-time error raised";
  return 0;
}

}  // namespace testing_host
