#pragma once

#include "base/run_time_error.h"
#include "console/console.h"
#include "host/system.h"
#include "seqio/channels.h"

namespace frame {

// The way out, after an orderly end (`current_error` 0) and after a fatal report.
class EndSequence {
 public:
  EndSequence(host::System& system, const console::Routes& routes, console::Console& console, seqio::Channels& channels)
      : system_(system), routes_(routes), console_(console), channels_(channels) {}

  // Writes the fatal report through the direct console output.
  void Report(const base::RunTimeError& error);
  // Closes every channel, prompts for a key after a report when screen and
  // keyboard are the routes, and puts the terminal back as it was found.
  void Run();

 private:
  void CloseEveryChannel();
  void PromptForKey();

  host::System& system_;
  console::Routes routes_;
  console::Console& console_;
  seqio::Channels& channels_;
  int current_error_ = 0;
};

}  // namespace frame
