#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_host {

// What the program sent to its terminal over a whole run, and how it ended.
struct PseudoTerminalRun {
  std::string transcript;
  bool saw_marker = false;
  int exit_code = -1;  // -1 when it did not exit by itself
};

// Runs the built program on a pseudo-terminal of its own, 80 x 25, in `directory`
// with nothing in its environment but `environment`; once its output holds
// `marker`, types `keys`, then reads until the program lets go of the terminal
// (10 s at most for each).
PseudoTerminalRun RunOnPseudoTerminal(const std::filesystem::path& directory,
                                      const std::vector<std::string>& environment, const std::string& marker,
                                      const std::string& keys);

}  // namespace testing_host
