#include "host/posix_terminal.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace host {

PosixTerminal::PosixTerminal(int input_fd, int output_fd)
    : input_fd_(input_fd), input_is_terminal_(isatty(input_fd) == 1), output_(output_fd) {
  if (isatty(output_fd) != 1) return;
  capabilities_ = LoadTerminalCapabilities(output_fd);
  if (OutputShowsScreen()) return;
  plain_text_form_.encoding = capabilities_->encoding;
  plain_text_form_.locale_bytes = capabilities_->locale_bytes;
  plain_text_form_.line_feed_returns = output_.Measure().line_feed_returns;
}

bool PosixTerminal::OutputShowsScreen() const { return capabilities_ && !capabilities_->move.empty(); }

void PosixTerminal::PublishScreenReset(std::string bytes) {
  screen_reset_.reset();
  screen_reset_.emplace(guard_, output_.fd(), std::move(bytes));
}

void PosixTerminal::EnterRawMode() {
  if (input_is_terminal_ && !raw_mode_) raw_mode_.emplace(guard_, input_fd_);
}

void PosixTerminal::LeaveRawMode() {
  if (raw_mode_) raw_mode_->Leave();
}

std::optional<TerminalEvent> PosixTerminal::TakeSignalEvent() {
  const TerminalGuard::Requests taken = guard_.TakeRequests();
  pending_.end = pending_.end || taken.end;
  pending_.continued = pending_.continued || taken.continued;
  pending_.resized = pending_.resized || taken.resized;
  if (pending_.end) {
    output_.HurryUp();
    return TerminalEvent{TerminalEvent::Kind::kEndRequested};
  }
  if (pending_.continued) {
    // Whoever stopped the program may have changed the terminal; all of it is
    // painted again, so a resize meanwhile is told with it.
    pending_.continued = pending_.resized = false;
    if (raw_mode_) raw_mode_->Reenter();
    return TerminalEvent{TerminalEvent::Kind::kContinued};
  }
  if (pending_.resized) {
    pending_.resized = false;
    return TerminalEvent{TerminalEvent::Kind::kResized};
  }
  return std::nullopt;
}

int PosixTerminal::PollTimeout(const TerminalWait& wait) const {
  if (!wait.deadline) return -1;
  const auto left = *wait.deadline - std::chrono::steady_clock::now();
  if (left <= std::chrono::steady_clock::duration::zero()) return 0;
  // Rounded up, so that the wait never ends before the deadline.
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

TerminalEvent PosixTerminal::Wait(const TerminalWait& wait) {
  for (;;) {
    if (const std::optional<TerminalEvent> asked = TakeSignalEvent()) return *asked;
    poll_set_.assign({{input_fd_, POLLIN, 0}, {guard_.wake_fd(), POLLIN, 0}});
    for (const int fd : wait.watched) poll_set_.push_back({fd, POLLIN, 0});
    const int timeout = PollTimeout(wait);
    int polled = 0;
    {
      // Only the wait itself counts as a key wait: output blocked on a full
      // terminal is no place for an orderly end to wait.
      const TerminalGuard::KeyWait waiting(guard_);
      polled = poll(poll_set_.data(), poll_set_.size(), timeout);
    }
    if (polled < 0 && errno == EINTR) continue;
    if (polled < 0) return TerminalEvent{TerminalEvent::Kind::kInputReady};  // the read tells what is wrong
    if (poll_set_[1].revents != 0) continue;                                 // a signal's request, taken above
    const short input = poll_set_[0].revents;
    if ((input & POLLIN) != 0) return TerminalEvent{TerminalEvent::Kind::kInputReady};
    if (input != 0) {
      output_.HurryUp();
      return TerminalEvent{TerminalEvent::Kind::kHungUp};
    }
    for (std::size_t i = 2; i < poll_set_.size(); ++i) {
      if (poll_set_[i].revents != 0) return TerminalEvent{TerminalEvent::Kind::kWatchedReady, poll_set_[i].fd};
    }
    if (polled == 0 && timeout >= 0) return TerminalEvent{TerminalEvent::Kind::kTimedOut};
  }
}

bool PosixTerminal::InputWaiting() {
  pollfd input{input_fd_, POLLIN, 0};
  return poll(&input, 1, 0) > 0;
}

PosixTerminal::ReadResult PosixTerminal::Read(std::span<std::uint8_t> into) {
  for (;;) {
    const ssize_t got = read(input_fd_, into.data(), into.size());
    if (got > 0) return {static_cast<std::size_t>(got), false};
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return {};
    // 0 bytes, EIO or a hang-up: nothing more will come.
    output_.HurryUp();
    return {0, true};
  }
}

void PosixTerminal::DiscardInput() {
  if (input_is_terminal_) tcflush(input_fd_, TCIFLUSH);
}

}  // namespace host
