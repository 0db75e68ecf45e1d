#pragma once

#include "host/files.h"
#include "host/standard_handles.h"
#include "host/system.h"
#include "host/terminal.h"

namespace host {

// Everything the program asks of the machine it runs on. One real POSIX
// implementation and a test double; nothing else talks to the operating system.
class Host {
 public:
  virtual ~Host() = default;
  virtual System& system() = 0;
  virtual StandardHandles& standard_handles() = 0;
  virtual Files& files() = 0;
  // Only when standard output is a terminal: takes it over as the text screen.
  virtual Display& OpenDisplay() = 0;
  // Only when standard input is a terminal: puts it in raw mode for the run.
  virtual Keyboard& OpenKeyboard() = 0;
};

}  // namespace host
