#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace host {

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
  // The next byte of standard input; nothing when it has no byte left.
  virtual std::optional<std::uint8_t> ReadByte() = 0;
};

}  // namespace host
