#include "seqio/read_block.h"

#include "base/run_time_error.h"

namespace seqio {

ReadBlock::ReadBlock(host::Files& files, int handle)
    : files_(files), handle_(handle), bytes_(std::make_unique_for_overwrite<std::uint8_t[]>(kHostReadSize)) {}

bool ReadBlock::AtEnd() {
  if (Next() == kEndOfFile) return true;
  PutBack();
  return false;
}

void ReadBlock::MarkEndAtCtrlZ() {
  // Nothing from the Ctrl-Z on is ever read: the block ends before it for good.
  --position_;
  valid_ = position_;
  end_mark_ = true;
}

int ReadBlock::Refill() {
  if (end_mark_) return kEndOfFile;
  const host::Files::ReadResult read = files_.Read(handle_, {bytes_.get(), kHostReadSize});
  if (read.failed) base::RaiseRunTimeError(base::ErrorNumber::kPathFileAccessError);
  position_ = 0;
  valid_ = read.count;
  if (valid_ == 0) {
    end_mark_ = true;
    return kEndOfFile;
  }
  return Next();
}

}  // namespace seqio
