#pragma once

#include "host/files.h"

namespace host {

// The working directory at start-up as drive C:.
class PosixFiles final : public Files {
 public:
  char CurrentDrive() override { return 'C'; }
  std::optional<std::string> CurrentDirectory(char drive) override;
  OpenResult OpenForReading(std::string_view path) override;
  ReadResult Read(int handle, std::span<std::uint8_t> into) override;
  bool Close(int handle) override;
};

}  // namespace host
