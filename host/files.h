#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace host {

// The DOS view of the host's files: drive C: is the working directory at start-up,
// whose root is that directory and which is also the current directory.
class Files {
 public:
  enum class OpenStatus {
    kOpened,
    kFileNotFound,  // DOS code 2
    kPathNotFound,  // DOS code 3: a directory on the way is missing
    kAccessDenied,  // DOS code 5: a directory, or a file that may not be read
    kNotAFile,      // a FIFO, a device or a link to one: like a device name
  };
  struct OpenResult {
    OpenStatus status = OpenStatus::kFileNotFound;
    int handle = -1;
  };
  struct ReadResult {
    bool failed = false;
    std::size_t count = 0;  // 0 with !failed: the end of the file
  };

  virtual ~Files() = default;
  virtual char CurrentDrive() = 0;
  // The current directory of a drive, without drive and leading "\" ("" for the
  // root); nothing when there is no such drive.
  virtual std::optional<std::string> CurrentDirectory(char drive) = 0;
  // `path` is a full, upper-cased DOS path such as "C:\DATA\SP.ASC".
  virtual OpenResult OpenForReading(std::string_view path) = 0;
  virtual ReadResult Read(int handle, std::span<std::uint8_t> into) = 0;
  // False when the close failed.
  virtual bool Close(int handle) = 0;
};

}  // namespace host
