/*
 * Reads a whole file into a string, or gives the reason it could not as text. The type is taken
 * from the open descriptor, not from the path, so what was checked is what is read, and OpenFile
 * closes it on every way out.
 */
#include "host/posix_file_contents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {
namespace {

std::string FailureOfOpen(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return "no such file";
    case EACCES:
    case EPERM:
      return "permission denied";
    default:
      return std::strerror(error);
  }
}

// Owns the descriptor; copying is deleted because two owners would close it twice.
class OpenFile {
 public:
  explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
  ~OpenFile() {
    if (descriptor_ >= 0) close(descriptor_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int descriptor() const { return descriptor_; }

 private:
  int descriptor_;
};

}  // namespace

FileContents ReadFileContents(const std::string& path, std::size_t limit) {
  // Not blocking: the open of a FIFO nobody writes to would wait for ever.
  const OpenFile file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.descriptor() < 0) return {std::nullopt, FailureOfOpen(errno)};
  struct stat status {};
  if (fstat(file.descriptor(), &status) != 0) return {std::nullopt, std::strerror(errno)};
  if (S_ISDIR(status.st_mode)) return {std::nullopt, "is a directory"};
  if (!S_ISREG(status.st_mode)) return {std::nullopt, "is not a regular file"};

  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(file.descriptor(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return {std::nullopt, std::strerror(errno)};
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    // Checked after each append, so the text never grows more than one buffer past the limit: with
    // a limit of 5000, two full reads make 8192 bytes and the file is refused.
    if (bytes.size() > limit) return {std::nullopt, "is larger than " + std::to_string(limit) + " bytes"};
  }
  return {std::move(bytes), {}};
}

}  // namespace host
