#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "seqio/field_bytes.h"

namespace seqio {

// The part of a field that its conversion can look at. A field may be of any
// length, but the conversion examines at most 255 characters from the start of the
// number, after the leading tabs and LFs and after an "&H" or "&O" prefix; the rest
// is dropped as it is cut.
class FieldText {
 public:
  static constexpr std::size_t kExamined = 255;
  static constexpr std::size_t kLongestPrefix = 2;

  void Clear() { size_ = 0; }

  void Append(std::uint8_t byte) {
    if (size_ == 0 && field_bytes::Is(static_cast<char>(byte), field_bytes::kLeadingBlank)) return;
    if (size_ < bytes_.size()) bytes_[size_++] = static_cast<char>(byte);
  }

  std::string_view view() const { return {bytes_.data(), size_}; }

 private:
  std::array<char, kLongestPrefix + kExamined> bytes_;
  std::size_t size_ = 0;
};

}  // namespace seqio
