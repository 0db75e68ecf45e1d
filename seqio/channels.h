#pragma once

#include <span>

#include "host/files.h"

namespace seqio {

// The numbered file channels 1 to 255 for sequential input.
class Channels {
 public:
  explicit Channels(host::Files& files) : files_(files) {}

  // Closes each listed channel that is open; the empty list closes every open one.
  void CloseFile(std::span<const int> channels);

 private:
  [[maybe_unused]] host::Files& files_;
};

}  // namespace seqio
