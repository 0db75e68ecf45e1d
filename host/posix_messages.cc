/*
 * Writes a text to standard output or standard error with plain write calls, going on after a
 * short or interrupted write and giving up on any other failure.
 */
#include "host/posix_messages.h"

#include <unistd.h>

#include <cerrno>

namespace host {
namespace {

void WriteAllTo(int descriptor, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(descriptor, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

void WriteToStandardOutput(std::string_view text) { WriteAllTo(STDOUT_FILENO, text); }
void WriteToStandardError(std::string_view text) { WriteAllTo(STDERR_FILENO, text); }

}  // namespace host
