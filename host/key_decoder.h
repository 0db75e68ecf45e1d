#pragma once

#include <cstdint>
#include <optional>

namespace host {

// Turns the bytes a terminal sends for keys into the PC's character codes, one
// code per key: a function, cursor or editing key's escape sequence becomes one
// code 0 with nothing of it left over; keys the PC reports without a character
// (Alt with Enter, Backspace or Esc; Ctrl with Up or Down) are passed over.
class KeyDecoder {
 public:
  explicit KeyDecoder(bool utf8) : utf8_(utf8) {}

  // The key that `byte` completes, if any.
  std::optional<int> Feed(std::uint8_t byte);
  // No byte came within the escape timeout: a lone ESC is the Esc key; an
  // unfinished sequence is dropped.
  std::optional<int> Timeout();
  // Whether a key is half read, so the caller waits only the escape timeout.
  bool pending() const { return state_ != State::kIdle; }
  void Reset();

 private:
  // kSingleShift: after ESC O (and after ESC [ [, the Linux console's F1 to F5),
  // one byte more ends the key.
  enum class State { kIdle, kEscape, kControlSequence, kSingleShift, kUtf8 };

  std::optional<int> FeedIdle(std::uint8_t byte);
  std::optional<int> FeedEscape(std::uint8_t byte);
  std::optional<int> FeedControlSequence(std::uint8_t byte);
  std::optional<int> FeedUtf8(std::uint8_t byte);

  bool utf8_;
  State state_ = State::kIdle;
  int parameter_ = 0;  // the current numeric parameter of a control sequence
  int modifier_ = 0;   // its second parameter, the xterm modifier (1 + Shift/Alt/Ctrl bits)
  int parameter_index_ = 0;
  bool sequence_started_ = false;  // a byte of the control sequence has come
  char32_t code_point_ = 0;        // a UTF-8 character being gathered
  int continuation_bytes_ = 0;
};

}  // namespace host
