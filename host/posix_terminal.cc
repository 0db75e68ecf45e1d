#include "host/posix_terminal.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "host/posix_locale.h"
#include "host/terminal_capabilities.h"

namespace host {
namespace {

// What a caller's line takes at a time: a burst of keys costs one read per buffer.
constexpr std::size_t kLineReadSize = 4096;
// How much typed-ahead input a discard drops before it waits for a key again.
constexpr int kDiscardReads = 64;

bool AsksForAnsi(const CallerConnection& connection) { return connection.emulation == Emulation::kAnsi; }

}  // namespace

PosixTerminal::PosixTerminal(int input_fd, int output_fd, const CallerConnection& connection)
    : input_fd_(input_fd),
      input_is_tty_(isatty(input_fd) == 1),
      own_line_(connection.kind != CallerConnection::Kind::kStandardHandles),
      emulation_given_(connection.emulation.has_value()),
      keys_from_terminal_(emulation_given_ ? AsksForAnsi(connection) : input_is_tty_),
      // The wire carries code page 437 both ways, whatever the locale of the host.
      keys_in_utf8_(!emulation_given_ && input_is_tty_ && LocaleIsUtf8()),
      wire_(output_fd),
      // Only a screen has a use for the caller's window size.
      telnet_(connection.telnet ? std::make_unique<TelnetFilter>(AsksForAnsi(connection)) : nullptr),
      output_(wire_, telnet_.get()) {
  if (emulation_given_) {
    if (AsksForAnsi(connection)) capabilities_ = AnsiBbsCapabilities();
    // The caller's terminal takes what the door sends as it is, whichever route
    // the keys take.
    if (input_is_tty_) raw_mode_.emplace(guard_, input_fd_, /*raw_output=*/true);
  } else if (isatty(output_fd) == 1) {
    capabilities_ = LoadTerminalCapabilities(output_fd);
    if (!OutputShowsScreen()) {
      plain_text_form_.encoding = capabilities_->encoding;
      plain_text_form_.locale_bytes = capabilities_->locale_bytes;
      plain_text_form_.line_feed_returns = wire_.Measure().line_feed_returns;
    }
  }
  // The door's own question goes out before anything else.
  output_.SendAnswers();
}

bool PosixTerminal::OutputShowsScreen() const { return capabilities_ && !capabilities_->move.empty(); }

void PosixTerminal::PublishScreenReset(std::string bytes) {
  screen_reset_.reset();
  screen_reset_.emplace(guard_, wire_.fd(), std::move(bytes));
}

void PosixTerminal::EnterRawMode() {
  if (input_is_tty_ && !raw_mode_) raw_mode_.emplace(guard_, input_fd_);
}

void PosixTerminal::LeaveRawMode() {
  if (raw_mode_) raw_mode_->Leave();
}

std::optional<TerminalEvent> PosixTerminal::TakePendingEvent() {
  const TerminalGuard::Requests taken = guard_.TakeRequests();
  pending_.end = pending_.end || taken.end;
  pending_.continued = pending_.continued || taken.continued;
  pending_.resized = pending_.resized || taken.resized;
  if (pending_.end) {
    wire_.HurryUp();
    return TerminalEvent{TerminalEvent::Kind::kEndRequested};
  }
  if (input_ended_ || (own_line_ && wire_.failed())) {
    wire_.HurryUp();
    return TerminalEvent{TerminalEvent::Kind::kHungUp};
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
  if (KeysTakenOut()) return TerminalEvent{TerminalEvent::Kind::kInputReady};
  return std::nullopt;
}

int PosixTerminal::PollTimeout(const TerminalWait& wait) const {
  if (!wait.deadline) return -1;
  const auto left = *wait.deadline - std::chrono::steady_clock::now();
  if (left <= std::chrono::steady_clock::duration::zero()) return 0;
  // Rounded up, so that the wait never ends before the deadline; a deadline
  // beyond what poll can wait for is waited for in turns.
  const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return static_cast<int>(std::min<decltype(milliseconds)>(milliseconds, std::numeric_limits<int>::max()));
}

TerminalEvent PosixTerminal::Wait(const TerminalWait& wait) {
  for (;;) {
    if (const std::optional<TerminalEvent> due = TakePendingEvent()) return *due;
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
      wire_.HurryUp();
      return TerminalEvent{TerminalEvent::Kind::kHungUp};
    }
    for (std::size_t i = 2; i < poll_set_.size(); ++i) {
      if (poll_set_[i].revents != 0) return TerminalEvent{TerminalEvent::Kind::kWatchedReady, poll_set_[i].fd};
    }
    if (polled == 0 && timeout >= 0 && std::chrono::steady_clock::now() >= *wait.deadline) {
      return TerminalEvent{TerminalEvent::Kind::kTimedOut};
    }
  }
}

bool PosixTerminal::InputWaiting() {
  if (KeysTakenOut()) return true;
  pollfd input{input_fd_, POLLIN, 0};
  return poll(&input, 1, 0) > 0;
}

PosixTerminal::ReadResult PosixTerminal::Read(std::span<std::uint8_t> into) {
  if (input_ended_) return {0, true};
  return telnet_ ? ReadKeysThroughTelnet(into) : ReadLine(into);
}

PosixTerminal::ReadResult PosixTerminal::ReadLine(std::span<std::uint8_t> into) {
  for (;;) {
    const ssize_t got = read(input_fd_, into.data(), into.size());
    if (got > 0) return {static_cast<std::size_t>(got), false};
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return {};
    // 0 bytes, EIO, a reset or a hang-up: nothing more will come.
    input_ended_ = true;
    wire_.HurryUp();
    return {0, true};
  }
}

// What one read of the line brought may be many keys, or none (only telnet):
// the keys wait here until they are read.
PosixTerminal::ReadResult PosixTerminal::ReadKeysThroughTelnet(std::span<std::uint8_t> into) {
  if (!KeysTakenOut()) {
    keys_.clear();
    next_key_ = 0;
    std::array<std::uint8_t, kLineReadSize> bytes;
    const ReadResult got = ReadLine(bytes);
    if (got.ended) return got;
    TakeFromTelnet(std::string_view(reinterpret_cast<const char*>(bytes.data()), got.count));
  }
  const std::size_t count = std::min(into.size(), keys_.size() - next_key_);
  std::copy_n(keys_.begin() + static_cast<std::ptrdiff_t>(next_key_), count, into.begin());
  next_key_ += count;
  return {count, false};
}

void PosixTerminal::TakeFromTelnet(std::string_view bytes) {
  for (const CallerEvent& event : telnet_->Receive(bytes)) {
    if (event.kind == CallerEvent::Kind::kKey) {
      keys_.push_back(static_cast<char>(event.key));
    } else if (output_.TakeWindowSize(event.size) && OutputShowsScreen()) {
      pending_.resized = true;
    }
  }
  output_.SendAnswers();
}

void PosixTerminal::DiscardInput() {
  keys_.clear();
  next_key_ = 0;
  if (input_is_tty_) {
    tcflush(input_fd_, TCIFLUSH);
    return;
  }
  // A socket has no flush: what has come is read and dropped, telnet and all.
  std::array<std::uint8_t, kLineReadSize> dropped;
  for (int i = 0; i < kDiscardReads && InputWaiting(); ++i) {
    if (Read(dropped).ended) break;
  }
  keys_.clear();
  next_key_ = 0;
}

}  // namespace host
