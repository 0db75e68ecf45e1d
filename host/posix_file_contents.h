#pragma once

#include <cstddef>
#include <string>

#include "host/file_contents.h"

namespace host {

// Reads a regular file of at most `limit` bytes. Anything else (a FIFO, a device,
// a larger file) is refused without waiting on it or reading it through.
FileContents ReadFileContents(const std::string& path, std::size_t limit);

}  // namespace host
