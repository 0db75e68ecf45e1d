#pragma once

namespace host {

// What an inherited descriptor number stands for.
enum class DescriptorKind {
  kClosed,
  kSocket,
  kTerminal,  // a tty: a serial line, a pseudo-terminal, a console
  kFile,      // a regular file
  kOther,     // a pipe, a directory, a device that is no terminal
};

}  // namespace host
