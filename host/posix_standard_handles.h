#pragma once

#include <string>

#include "host/standard_handles.h"

namespace host {

// File descriptors 0 and 1, asked once whether they are terminals.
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

// Writes all of `bytes` to `fd`, retrying after signals; gives up quietly on
// an error such as a caller who hung up.
void WriteAll(int fd, std::string_view bytes);

}  // namespace host
