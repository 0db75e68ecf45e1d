/*
 * Counts opens and read-only closes per file name from the events inotify queues for one
 * directory. The kernel gathers events from construction on, and they reach the two maps only when
 * Take drains the queue. The count queries drain it without waiting, while WaitForOpens keeps
 * draining until its count is passed or its time is up.
 */
#include "support/file_opens_in_directory.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace testing_host {

FileOpensInDirectory::FileOpensInDirectory(const std::filesystem::path& directory)
    : descriptor_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (descriptor_ < 0 || inotify_add_watch(descriptor_, directory.c_str(), IN_OPEN | IN_CLOSE_NOWRITE) < 0) {
    throw std::runtime_error("cannot watch " + directory.string());
  }
}

FileOpensInDirectory::~FileOpensInDirectory() { close(descriptor_); }

void FileOpensInDirectory::Take(int wait_ms) {
  pollfd ready{descriptor_, POLLIN, 0};
  if (poll(&ready, 1, wait_ms) <= 0) return;
  alignas(inotify_event) std::array<char, 64 * 1024> buffer;
  for (;;) {
    const ssize_t length = read(descriptor_, buffer.data(), buffer.size());
    if (length < 0 && errno == EINTR) continue;
    // The descriptor is non-blocking, so an emptied queue fails with EAGAIN and ends the loop
    // here.
    if (length <= 0) return;
    for (ssize_t at = 0; at < length;) {
      inotify_event event;
      std::memcpy(&event, buffer.data() + at, sizeof event);
      // The name field is padded with NULs up to `event.len`, so the length stops at the first
      // one.
      const std::string name(buffer.data() + at + sizeof event, strnlen(buffer.data() + at + sizeof event, event.len));
      if ((event.mask & IN_OPEN) != 0) ++opens_[name];
      if ((event.mask & IN_CLOSE_NOWRITE) != 0) ++reads_[name];
      at += static_cast<ssize_t>(sizeof event + event.len);
    }
  }
}

int FileOpensInDirectory::OpensOf(const std::string& name) {
  Take(0);
  return opens_[name];
}

int FileOpensInDirectory::ReadsOf(const std::string& name) {
  Take(0);
  return reads_[name];
}

bool FileOpensInDirectory::WaitForOpens(const std::string& name, int opens, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Strictly more: with `opens` at 2, the third open ends the wait.
    if (opens_[name] > opens) return true;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    Take(static_cast<int>(left.count()));
  }
}

}  // namespace testing_host
