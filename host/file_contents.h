#pragma once

#include <optional>
#include <string>

namespace host {

// A whole small file read at once, or why it could not be.
struct FileContents {
  std::optional<std::string> bytes;
  std::string failure;  // when there are no bytes: "no such file", "is a directory", ...
};

}  // namespace host
