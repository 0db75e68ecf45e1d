#pragma once

#include <string>

#include "host/standard_handles.h"

namespace host {

// File descriptors 0 and 1, asked once whether they are terminals. A terminal
// whose entry cannot place the cursor (TERM=dumb) cannot show the screen: for the
// output it counts as no terminal, and the text goes out as plain lines. A handle
// in non-blocking mode stays so; a wait for it is made with poll.
class PosixStandardHandles final : public StandardHandles {
 public:
  PosixStandardHandles();
  ~PosixStandardHandles() override;

  bool OutputIsTerminal() override { return output_is_terminal_; }
  bool InputIsTerminal() override { return input_is_terminal_; }
  void Write(std::string_view bytes) override;
  void Flush() override;
  std::optional<std::uint8_t> ReadByte() override;

 private:
  bool output_is_terminal_;
  bool input_is_terminal_;
  std::string pending_;
  bool input_ended_ = false;
};

// Writes all of `bytes` to `fd`, retrying after signals and waiting while a
// non-blocking `fd` is full; gives up quietly on an error such as a caller who
// hung up.
void WriteAll(int fd, std::string_view bytes);

}  // namespace host
