#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace testing_host {

struct ChildResult {
  int exit_code = -1;     // -1 when the child did not exit normally
  int signal = 0;         // the signal that ended it, if one did
  std::string output;     // everything it wrote to standard output
  long peak_resident_kib = 0;
};

// Runs `body` in a forked child with standard input reading `input` and standard
// output going to a pipe, in `working_directory` when one is given; the child
// exits with the body's result.
ChildResult RunInChild(const std::function<int()>& body, std::string_view input = {},
                       const std::string& working_directory = {});

// Runs the built program the same way.
ChildResult RunProgram(std::string_view input = {}, const std::string& working_directory = {});

}  // namespace testing_host
