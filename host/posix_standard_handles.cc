#include "host/posix_standard_handles.h"

#include <unistd.h>

#include <cerrno>

#include "host/posix_input_wait.h"
#include "host/posix_terminal_capabilities.h"

namespace host {

PosixStandardHandles::PosixStandardHandles()
    : output_is_terminal_(isatty(STDOUT_FILENO) == 1 && TerminalCanPlaceCursor(STDOUT_FILENO)),
      input_is_terminal_(isatty(STDIN_FILENO) == 1) {}

PosixStandardHandles::~PosixStandardHandles() { Flush(); }

void PosixStandardHandles::Write(std::string_view bytes) { pending_.append(bytes); }

void PosixStandardHandles::Flush() {
  WriteAll(STDOUT_FILENO, pending_);
  pending_.clear();
}

std::optional<std::uint8_t> PosixStandardHandles::ReadByte() {
  while (!input_ended_) {
    if (WaitForInput(STDIN_FILENO, -1) == InputWaitResult::kEndRequested) break;
    std::uint8_t byte = 0;
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got == 1) return byte;
    if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    break;  // end of input, a hang-up or a read error: no byte will come any more
  }
  input_ended_ = true;
  return std::nullopt;
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      WaitForOutputRoom(fd);
      continue;
    }
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace host
