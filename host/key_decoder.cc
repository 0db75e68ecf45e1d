/*
 * A state machine over single bytes: Feed passes each byte to the handler of the current state,
 * which either finishes the key and goes back to idle or leaves a state that tells how to read the
 * next byte. No result means the key is half read or gives no code, and pending() tells the two
 * apart. Timeout settles an ESC that nothing followed, since the first byte alone cannot show
 * whether a sequence is coming.
 */
#include "host/key_decoder.h"

#include "host/code_page_437.h"

namespace host {
namespace {

constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kDelete = 0x7F;
constexpr int kExtendedKey = 0;
constexpr int kBackspace = 8;

bool GivesCodeWithAlt(std::uint8_t byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '-' ||
         byte == '=';
}

}  // namespace

void KeyDecoder::Reset() { state_ = State::kIdle; }

std::optional<int> KeyDecoder::Feed(std::uint8_t byte) {
  switch (state_) {
    case State::kIdle:
      return FeedIdle(byte);
    case State::kEscape:
      return FeedEscape(byte);
    case State::kControlSequence:
      return FeedControlSequence(byte);
    case State::kSingleShift:
      state_ = State::kIdle;
      return kExtendedKey;
    case State::kUtf8:
      return FeedUtf8(byte);
  }
  return std::nullopt;
}

std::optional<int> KeyDecoder::Timeout() {
  const bool lone_escape = state_ == State::kEscape;
  state_ = State::kIdle;
  if (lone_escape) return kEscape;
  return std::nullopt;
}

std::optional<int> KeyDecoder::FeedIdle(std::uint8_t byte) {
  if (byte == kEscape) {
    state_ = State::kEscape;
    return std::nullopt;
  }
  // The Backspace key of a terminal sends DEL; the PC's gives 8.
  if (byte == kDelete) return kBackspace;
  if (byte < 0x80) return byte;
  if (utf8_) {
    // Other bytes from 0x80 up cannot start a UTF-8 character, so they are dropped and the state
    // stays idle.
    if (byte >= 0xC2 && byte <= 0xF4) {
      continuation_bytes_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
      // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three bytes to
      // follow. With 0xC3 0xA9, 0xC3 leaves 3, and FeedUtf8 makes (3 << 6) | 0x29 = 0xE9.
      code_point_ = byte & (0x3F >> continuation_bytes_);
      state_ = State::kUtf8;
    }
    return std::nullopt;
  }
  return byte == 128 ? kExtendedKey : byte;
}

std::optional<int> KeyDecoder::FeedEscape(std::uint8_t byte) {
  // Idle is set first, so a byte that opens no sequence ends the key here, a second ESC included.
  state_ = State::kIdle;
  if (byte == '[') {
    state_ = State::kControlSequence;
    parameter_ = modifier_ = parameter_index_ = 0;
    sequence_started_ = false;
    return std::nullopt;
  }
  if (byte == 'O') {
    state_ = State::kSingleShift;
    return std::nullopt;
  }
  // Alt with a key: the PC gives 0 for letters, digits, "-" and "="; the rest
  // carry no character and are passed over.
  if (GivesCodeWithAlt(byte)) return kExtendedKey;
  return std::nullopt;
}

std::optional<int> KeyDecoder::FeedControlSequence(std::uint8_t byte) {
  const bool first = !sequence_started_;
  sequence_started_ = true;
  if (first && byte == '[') {
    state_ = State::kSingleShift;
    return std::nullopt;
  }
  if (byte >= '0' && byte <= '9') {
    int& value = parameter_index_ == 0 ? parameter_ : modifier_;
    // The check stops the value at four digits, so a long run of digits cannot overflow it.
    if (value < 1000) value = value * 10 + (byte - '0');
    return std::nullopt;
  }
  if (byte == ';') {
    ++parameter_index_;
    if (parameter_index_ == 1) modifier_ = 0;
    return std::nullopt;
  }
  if (byte < 0x40 || byte > 0x7E) return std::nullopt;  // other parameter and intermediate bytes
  state_ = State::kIdle;
  // The modifier is one more than its bits: 5 gives 4, which is Ctrl. Without the lower bound, a
  // plain ESC [ A, whose modifier is 0, would give -1 and pass for Ctrl.
  const bool ctrl = modifier_ >= 2 && ((modifier_ - 1) & 4) != 0;
  // Ctrl with Up or Down has no PC code.
  if ((byte == 'A' || byte == 'B') && ctrl) return std::nullopt;
  return kExtendedKey;
}

std::optional<int> KeyDecoder::FeedUtf8(std::uint8_t byte) {
  if ((byte & 0xC0) != 0x80) {
    state_ = State::kIdle;
    // The broken character is dropped, but this byte may start a key of its own, so it is read
    // again from idle.
    return Feed(byte);
  }
  code_point_ = (code_point_ << 6) | (byte & 0x3F);
  if (--continuation_bytes_ > 0) return std::nullopt;
  state_ = State::kIdle;
  // A character the PC's keyboard cannot type is passed over.
  const std::optional<std::uint8_t> code = UnicodeToCodePage437(code_point_);
  if (!code) return std::nullopt;
  return *code == 128 ? kExtendedKey : *code;
}

}  // namespace host
