#include "seqio/read_block.h"

#include <cstring>

#include "base/run_time_error.h"

namespace seqio {
namespace {

constexpr std::uint8_t kCtrlZ = 0x1A;

}  // namespace

ReadBlock::ReadBlock(host::Files& files, int handle)
    : files_(files), handle_(handle), bytes_(std::make_unique_for_overwrite<std::uint8_t[]>(kHostReadSize)) {}

bool ReadBlock::AtEnd() {
  if (Next() == kEndOfFile) return true;
  PutBack();
  return false;
}

int ReadBlock::Refill() {
  if (end_mark_) return kEndOfFile;
  const host::Files::ReadResult read = files_.Read(handle_, {bytes_.get(), kHostReadSize});
  if (read.failed) base::RaiseRunTimeError(base::ErrorNumber::kPathFileAccessError);
  position_ = 0;
  valid_ = read.count;
  // Nothing from a Ctrl-Z on is ever read: the block ends before it, and the end
  // mark stands once the bytes before it are used.
  if (const void* ctrl_z = std::memchr(bytes_.get(), kCtrlZ, valid_); ctrl_z != nullptr) {
    valid_ = static_cast<std::size_t>(static_cast<const std::uint8_t*>(ctrl_z) - bytes_.get());
    end_mark_ = true;
  }
  if (valid_ == 0) {
    end_mark_ = true;
    return kEndOfFile;
  }
  return bytes_[position_++];
}

}  // namespace seqio
