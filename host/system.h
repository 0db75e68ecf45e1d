#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace host {

struct SystemVersion {
  int major = 0;
  int minor = 0;
};

// The operating system's own services that start-up and the end sequence use,
// and the clock the board's time limits go by.
class System {
 public:
  virtual ~System() = default;
  virtual SystemVersion Version() = 0;
  // Every entry of the environment, "NAME=value", in the order the host keeps them.
  virtual std::vector<std::string> Environment() = 0;
  virtual void Pause(std::chrono::milliseconds length) = 0;
  // A clock that only goes forward, the one the terminal's waits are timed by.
  virtual std::chrono::steady_clock::time_point Now() = 0;
};

}  // namespace host
