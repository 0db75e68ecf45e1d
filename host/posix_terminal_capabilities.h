#pragma once

#include "host/terminal_capabilities.h"

namespace host {

// What the terminal on `fd` can do, from its terminfo entry, with the line's
// speed for padding and the locale's way with code page 437. A terminal that
// terminfo does not know (or no TERM at all) gets the plain ANSI set.
TerminalCapabilities LoadTerminalCapabilities(int fd);

}  // namespace host
