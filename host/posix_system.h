#pragma once

#include "host/system.h"

namespace host {

class PosixSystem final : public System {
 public:
  // A POSIX host has every service the program asks for: it passes as DOS 3.30.
  SystemVersion Version() override { return SystemVersion{3, 30}; }
  std::vector<std::string> Environment() override;
  void Pause(std::chrono::milliseconds length) override;
  std::chrono::steady_clock::time_point Now() override { return std::chrono::steady_clock::now(); }
};

}  // namespace host
