#include "host/posix_files.h"

#include <unistd.h>

namespace host {

std::optional<std::string> PosixFiles::CurrentDirectory(char drive) {
  if (drive != 'C') return std::nullopt;
  return std::string();
}

Files::OpenResult PosixFiles::OpenForReading(std::string_view /*path*/) { return {}; }

Files::ReadResult PosixFiles::Read(int /*handle*/, std::span<std::uint8_t> /*into*/) { return {true, 0}; }

bool PosixFiles::Close(int handle) { return close(handle) == 0; }

}  // namespace host
