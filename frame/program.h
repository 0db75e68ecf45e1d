#pragma once

#include <functional>

#include "console/console.h"
#include "host/host.h"
#include "seqio/channels.h"

namespace frame {

// What the program's own code works with, set up by start-up.
struct Services {
  console::Console& console;
  seqio::Channels& channels;
};

using ProgramEntry = std::function<void(Services&)>;

// Start-up, the program entry, then the end sequence after an orderly end or a fatal
// report alike. Gives the process's exit code, always 0.
int RunProgram(host::Host& host, const ProgramEntry& entry);

}  // namespace frame
