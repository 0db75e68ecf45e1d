#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "base/run_time_error.h"

namespace testing_host {

// The fatal report down to the byte, written out here rather than taken from the
// program: CR LF, the message, the module, the code location, CR LF.
inline std::string ExpectedReport(std::string_view message, base::CodeLocation location) {
  char address[16];
  std::snprintf(address, sizeof address, "%04X:%04X", unsigned{location.segment}, unsigned{location.offset});
  return "\r\n" + std::string(message) + " in module QTBOARD  at address " + address + "\r\n";
}

}  // namespace testing_host
