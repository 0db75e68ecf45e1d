#pragma once

#include <string>
#include <string_view>

namespace frame {

// Why the door will not start: one line for standard error (without its line
// end); the program then ends with exit code 2, having sent nothing to the caller.
struct Refusal {
  std::string line;
};

constexpr int kRefusedExitCode = 2;

// `text` in single quotes as a message may show it: bytes outside printable
// ASCII as \xHH, and a long text cut short, so a message stays one harmless line.
std::string QuotedForMessage(std::string_view text);

}  // namespace frame
