#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "host/terminal_wait.h"

namespace host {

// What a wait for a byte of standard input ended with.
struct ByteEvent {
  enum class Kind {
    kByte,
    kEnded,         // no byte will come any more
    kTimedOut,      // the wait's deadline passed first
    kWatchedReady,  // `watched_fd`, one the wait watched, has input
  };
  Kind kind = Kind::kEnded;
  std::uint8_t byte = 0;
  int watched_fd = -1;
};

// Standard input and output as plain byte streams, and whether each is a terminal.
// The answers are taken once, at start, and never change.
class StandardHandles {
 public:
  virtual ~StandardHandles() = default;
  virtual bool OutputIsTerminal() = 0;
  virtual bool InputIsTerminal() = 0;
  // Buffered until Flush; a failed or short write is not reported.
  virtual void Write(std::string_view bytes) = 0;
  virtual void Flush() = 0;
  // The next byte of standard input, unless the wait's deadline or a
  // descriptor it watches comes first.
  virtual ByteEvent WaitForByte(const TerminalWait& wait) = 0;
  // The next byte of standard input; nothing when it has no byte left.
  std::optional<std::uint8_t> ReadByte() {
    const ByteEvent event = WaitForByte({});
    if (event.kind != ByteEvent::Kind::kByte) return std::nullopt;
    return event.byte;
  }
};

}  // namespace host
