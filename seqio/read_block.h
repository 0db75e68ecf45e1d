#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "host/files.h"

namespace seqio {

inline constexpr int kEndOfFile = -1;

// An open input channel's file: its read block, end mark and one-byte put-back.
// Logically the file is read in blocks of 512 bytes; 128 of them are fetched per
// host read, which no caller can tell apart.
class ReadBlock {
 public:
  static constexpr std::size_t kHostReadSize = 128 * 512;

  ReadBlock(host::Files& files, int handle);

  int handle() const { return handle_; }

  // The next byte of the file, or kEndOfFile past its last byte or at a Ctrl-Z.
  int Next() {
    if (position_ < valid_) [[likely]]
      return bytes_[position_++];
    return Refill();
  }

  // Only right after Next gave a byte: Next gives that byte again.
  void PutBack() { --position_; }

  // The bytes Next would give before it has to ask the host again, for readers that
  // look ahead; they take what they use with Consume.
  std::string_view Buffered() const {
    return {reinterpret_cast<const char*>(bytes_.get()) + position_, valid_ - position_};
  }
  void Consume(std::size_t count) { position_ += count; }

  // True when the next byte lies past the end of the file or is a Ctrl-Z.
  bool AtEnd();

 private:
  int Refill();

  host::Files& files_;
  int handle_;
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::size_t valid_ = 0;
  std::size_t position_ = 0;
  bool end_mark_ = false;
};

}  // namespace seqio
