/*
 * Sends bytes to the terminal's descriptor and measures the terminal. Until HurryUp is called,
 * Write goes through WriteAll, which waits as long as the other side needs, and an error there
 * sets failed_. Afterwards it goes through WriteWithin, and the remaining writes share one
 * deadline.
 */
#include "host/posix_terminal_output.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "host/posix_terminal_settings.h"

namespace host {
namespace {

long MillisecondsSince(const timespec& start) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // The nanosecond part may be negative: from 1.9 s to 2.1 s gives 1000 - 800 = 200.
  return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
}

}  // namespace

void PosixTerminalOutput::Write(std::string_view bytes) {
  if (!hurried_) {
    if (!WriteAll(fd_, bytes)) failed_ = true;
    return;
  }
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(give_up_at_ - std::chrono::steady_clock::now());
  // Past the deadline the patience is 0: what the descriptor takes at once still goes out, and the
  // rest is dropped.
  WriteWithin(fd_, bytes.data(), bytes.size(), static_cast<int>(std::max<long>(left.count(), 0)));
}

TerminalGeometry PosixTerminalOutput::Measure() {
  TerminalGeometry geometry;
  winsize size{};
  // A terminal may report a size of zero, and then the geometry keeps its defaults.
  if (ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    geometry.rows = size.ws_row;
    geometry.columns = size.ws_col;
  }
  termios settings{};
  geometry.line_feed_returns =
      GetTerminalSettings(fd_, settings) && (settings.c_oflag & OPOST) != 0 && (settings.c_oflag & ONLCR) != 0;
  return geometry;
}

void PosixTerminalOutput::HurryUp() {
  // A second call must not move the deadline, or the total wait would grow.
  if (hurried_) return;
  hurried_ = true;
  give_up_at_ = std::chrono::steady_clock::now() + kPatienceAtTheEnd;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd room{fd, POLLOUT, 0};
      while (poll(&room, 1, -1) < 0 && errno == EINTR) {
      }
      continue;
    }
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::size_t WriteWithin(int fd, const char* bytes, std::size_t length, int patience_ms) {
  // Code interrupted by a signal handler that calls this may be about to read errno.
  const int saved_errno = errno;
  const int flags = fcntl(fd, F_GETFL);
  // The flag belongs to the open file, which others may share: it is set only
  // for as long as this call runs.
  const bool made_non_blocking = flags >= 0 && (flags & O_NONBLOCK) == 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  while (length > 0) {
    const ssize_t written = write(fd, bytes, length);
    if (written > 0) {
      bytes += written;
      length -= static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) break;
    // Worked out afresh each round, so a poll cut short by a signal does not lengthen the total
    // wait.
    const long left = patience_ms - MillisecondsSince(start);
    if (left <= 0) break;
    pollfd room{fd, POLLOUT, 0};
    poll(&room, 1, static_cast<int>(left));
  }
  if (made_non_blocking) fcntl(fd, F_SETFL, flags);
  errno = saved_errno;
  return length;
}

}  // namespace host
