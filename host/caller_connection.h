#pragma once

#include <optional>

namespace host {

// What the caller's terminal understands.
enum class Emulation {
  kAscii,  // plain code page 437 text, CR LF line ends, no escape sequences
  kAnsi,   // ANSI-BBS: code page 437 with ANSI cursor and colour sequences
};

// Where the door finds its caller and how the bytes to and from the caller are
// framed, as the command line and the drop file describe it.
struct CallerConnection {
  enum class Kind {
    kStandardHandles,  // standard input and output, terminals or not
    kSocket,           // an inherited socket descriptor
    kSerialLine,       // an inherited descriptor of a serial line (a tty)
  };
  Kind kind = Kind::kStandardHandles;
  int descriptor = -1;  // for kSocket and kSerialLine
  bool telnet = false;  // telnet commands come in among the caller's keys
  // Nothing: on the standard handles, whether they are terminals decides.
  std::optional<Emulation> emulation;
  bool operator==(const CallerConnection&) const = default;
};

}  // namespace host
