/*
 * Turns terminal bytes into key events. ReadMore fills read_, DecodeRead feeds it to the decoder
 * up to one whole key, and WaitForKey and KeyWaiting repeat the two as input comes. KeyWaiting
 * leaves the key in key_ for the next WaitForKey.
 */
#include "host/posix_keyboard.h"

#include <chrono>

namespace host {
namespace {

// How long the rest of an escape sequence may take before a lone ESC counts as Esc.
constexpr std::chrono::milliseconds kEscapeTimeout{50};

}  // namespace

PosixKeyboard::PosixKeyboard(PosixTerminal& terminal) : terminal_(terminal), decoder_(terminal.InputIsUtf8()) {
  terminal_.EnterRawMode();
}

void PosixKeyboard::DecodeRead() {
  while (!key_ && next_ < end_) key_ = decoder_.Feed(read_[next_++]);
}

// Overwrites the buffer from its start, so it may run only after DecodeRead has used up the old
// bytes.
void PosixKeyboard::ReadMore() {
  const PosixTerminal::ReadResult read = terminal_.Read(read_);
  next_ = 0;
  end_ = read.count;
  if (read.ended) gone_ = true;
}

KeyEvent PosixKeyboard::WaitForKey(const TerminalWait& wait) {
  for (;;) {
    DecodeRead();
    if (key_) {
      const int code = *key_;
      key_.reset();
      return KeyEvent{KeyEvent::Kind::kKey, code};
    }
    // Looked at only after decoding, so keys read before the terminal went are still delivered.
    if (gone_) return KeyEvent{KeyEvent::Kind::kGone};
    // The rest of an escape sequence is waited for before the caller's deadline.
    TerminalWait bounded = wait;
    std::optional<std::chrono::steady_clock::time_point> escape_ends;
    if (decoder_.pending()) {
      escape_ends = std::chrono::steady_clock::now() + kEscapeTimeout;
      // With a sequence pending and the caller's deadline 200 ms away, the wait ends after 50 ms;
      // with 20 ms left, the caller's deadline stands and the result is kTimedOut.
      if (!bounded.deadline || *escape_ends < *bounded.deadline) bounded.deadline = escape_ends;
    }
    const TerminalEvent event = terminal_.Wait(bounded);
    switch (event.kind) {
      case TerminalEvent::Kind::kInputReady:
        ReadMore();
        break;
      case TerminalEvent::Kind::kTimedOut:
        if (escape_ends && bounded.deadline == escape_ends) {
          key_ = decoder_.Timeout();
          break;
        }
        return KeyEvent{KeyEvent::Kind::kTimedOut};
      case TerminalEvent::Kind::kResized:
      case TerminalEvent::Kind::kContinued:
        return KeyEvent{KeyEvent::Kind::kScreenLost};
      case TerminalEvent::Kind::kEndRequested:
      case TerminalEvent::Kind::kHungUp:
        gone_ = true;
        break;
      case TerminalEvent::Kind::kWatchedReady:
        return KeyEvent{KeyEvent::Kind::kWatchedReady, 0, event.watched_fd};
    }
  }
}

bool PosixKeyboard::KeyWaiting() {
  DecodeRead();
  while (!key_ && !gone_ && terminal_.InputWaiting()) {
    ReadMore();
    DecodeRead();
  }
  return key_.has_value();
}

// Unread input, a half-fed sequence and a decoded key must all go, or an old key could still come
// out.
void PosixKeyboard::DiscardTypeAhead() {
  terminal_.DiscardInput();
  decoder_.Reset();
  next_ = end_ = 0;
  key_.reset();
}

}  // namespace host
