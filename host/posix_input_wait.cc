#include "host/posix_input_wait.h"

#include <poll.h>

#include <cerrno>
#include <utility>

namespace host {
namespace {

std::function<void(const terminal_guard::Requests&)>& ScreenRequestHandler() {
  static std::function<void(const terminal_guard::Requests&)> handler;
  return handler;
}

// Only the wait itself counts as a key wait: a repaint blocked on a full output
// is no place for an orderly end to wait.
int PollAsKeyWait(pollfd* ready, nfds_t count, int timeout_ms) {
  const terminal_guard::KeyWait waiting;
  return poll(ready, count, timeout_ms);
}

}  // namespace

void SetScreenRequestHandler(std::function<void(const terminal_guard::Requests&)> handler) {
  ScreenRequestHandler() = std::move(handler);
}

InputWaitResult WaitForInput(int fd, int timeout_ms) {
  for (;;) {
    pollfd ready[2] = {{fd, POLLIN, 0}, {terminal_guard::RequestFd(), POLLIN, 0}};
    const int polled = PollAsKeyWait(ready, ready[1].fd >= 0 ? 2 : 1, timeout_ms);
    if (polled < 0 && errno != EINTR) return InputWaitResult::kReadable;  // the read tells what is wrong
    const terminal_guard::Requests requests = terminal_guard::TakeRequests();
    if (requests.end) return InputWaitResult::kEndRequested;
    if ((requests.continued || requests.resized) && ScreenRequestHandler()) ScreenRequestHandler()(requests);
    if (polled == 0) return InputWaitResult::kTimedOut;
    if (polled > 0 && ready[0].revents != 0) return InputWaitResult::kReadable;
  }
}

void WaitForOutputRoom(int fd) {
  pollfd ready{fd, POLLOUT, 0};
  while (poll(&ready, 1, -1) < 0 && errno == EINTR) {
  }
}

}  // namespace host
