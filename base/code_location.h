#pragma once

#include <cstdint>

namespace base {

// The segment the program's code would occupy; fixed, so reports are stable run to run.
inline constexpr std::uint16_t kCodeSegment = 0x2C4E;

// Where in the board procedure the failing service was called: the fatal report's
// only place information, since the program carries no line numbers.
struct CodeLocation {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
  friend bool operator==(const CodeLocation&, const CodeLocation&) = default;
};

}  // namespace base
