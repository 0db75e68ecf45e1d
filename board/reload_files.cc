/*
 * Passes opens and reads through, letting a callback stop a read.
 */
#include "board/reload_files.h"

namespace board {

host::Files::OpenResult ReloadFiles::OpenForReading(std::string_view path) {
  const std::size_t separator = path.find_last_of('\\');
  // Set before the open, so a failed open still leaves its name.
  last_name_ = path.substr(separator == std::string_view::npos ? 0 : separator + 1);
  return files_.OpenForReading(path);
}

host::Files::ReadResult ReloadFiles::Read(int handle, std::span<std::uint8_t> into) {
  if (cut_short_ && cut_short_()) throw LoadCutShort{};
  return files_.Read(handle, into);
}

}  // namespace board
