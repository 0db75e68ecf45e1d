/*
 * A table indexed by channel number owns one ReadBlock for each open file, and all reading goes
 * through these blocks. Between BeginRead and EndRead, current_read_ points at the block that
 * ReadNumberField takes its fields from; it is borrowed from the table and must be dropped before
 * that block is destroyed. SkipSupersededRecords advances the same block, so the next read carries
 * on after what it passed over.
 */
#include "seqio/channels.h"

#include <algorithm>
#include <string>

#include "base/run_time_error.h"
#include "seqio/dos_path.h"
#include "seqio/field_reader.h"
#include "seqio/superseded_records.h"

namespace seqio {
namespace {

// The statuses that break out of the switch end in the file-not-found error below, so no status
// lets this function return.
[[noreturn]] void RaiseOpenRefusal(host::Files::OpenStatus status) {
  using Status = host::Files::OpenStatus;
  switch (status) {
    case Status::kPathNotFound:
      base::RaiseRunTimeError(base::ErrorNumber::kPathNotFound);
    case Status::kAccessDenied:
      base::RaiseRunTimeError(base::ErrorNumber::kPathFileAccessError);
    case Status::kNotAFile:
      base::RaiseRunTimeError(base::ErrorNumber::kDeviceUnavailable);
    case Status::kFileNotFound:
    case Status::kOpened:
      break;
  }
  base::RaiseRunTimeError(base::ErrorNumber::kFileNotFound);
}

// Meant for a conversion that has failed: anything but an overflow, even kNone, comes out as a
// type mismatch.
base::ErrorNumber ErrorNumberOf(ConversionError error) {
  return error == ConversionError::kOverflow ? base::ErrorNumber::kOverflow : base::ErrorNumber::kTypeMismatch;
}

}  // namespace

// The order of the checks decides which error is raised when several apply: a device name on a
// channel already in use reports the open file, not the device. The channel's range must be
// checked before it is used as an index.
void Channels::OpenInput(std::string_view name, int channel) {
  if (name.empty()) base::RaiseRunTimeError(base::ErrorNumber::kBadFileNameOrNumber);
  const bool device = NamesDevice(name);
  const std::string path = device ? std::string() : FullDosPath(name, files_);
  if (!IsChannelNumber(channel)) base::RaiseRunTimeError(base::ErrorNumber::kBadFileNameOrNumber);
  if (open_[static_cast<std::size_t>(channel)]) base::RaiseRunTimeError(base::ErrorNumber::kFileAlreadyOpen);
  if (device) base::RaiseRunTimeError(base::ErrorNumber::kDeviceUnavailable);

  const host::Files::OpenResult opened = files_.OpenForReading(path);
  if (opened.status != host::Files::OpenStatus::kOpened) RaiseOpenRefusal(opened.status);
  // The slot is filled only once the host has opened the file, so a refused open leaves the
  // channel closed.
  open_[static_cast<std::size_t>(channel)] = std::make_unique<ReadBlock>(files_, opened.handle);
  records_before_skipping_ = 0;
  skip_misses_ = 0;
}

bool Channels::AtEndOfFile(int channel) {
  ReadBlock* block = OpenChannel(channel);
  if (block == nullptr) base::RaiseRunTimeError(base::ErrorNumber::kBadFileNameOrNumber);
  return block->AtEnd();
}

void Channels::BeginRead(int channel) {
  current_read_ = OpenChannel(channel);
  if (current_read_ == nullptr) base::RaiseRunTimeError(base::ErrorNumber::kBadFileNameOrNumber);
}

float Channels::ReadNumberField() {
  if (current_read_ == nullptr) base::RaiseRunTimeError(base::ErrorNumber::kBadFileNameOrNumber);
  const Conversion field = ReadField(*current_read_, field_);
  if (field.error != ConversionError::kNone) base::RaiseRunTimeError(ErrorNumberOf(field.error));
  return field.value;
}

void Channels::SkipSupersededRecords(int channel, int fields) {
  if (skipping_ == RecordSkipping::kNever) return;
  if (records_before_skipping_ > 0) {
    --records_before_skipping_;
    return;
  }
  ReadBlock* block = OpenChannel(channel);
  if (block == nullptr) return;
  const std::size_t superseded = SupersededRecordsLength(block->Buffered(), fields);
  // The wait after a miss is 0 records, then 1, 3, 7 and so on, up to 63 from the seventh miss in
  // a row.
  if (superseded == 0) {
    // One miss comes at the end of every block; many in a row mean few to pass over.
    records_before_skipping_ = (1 << std::min(skip_misses_, 6)) - 1;
    ++skip_misses_;
    return;
  }
  skip_misses_ = 0;
  block->Consume(superseded);
}

// Any read in progress ends here, even if its channel is not listed, so current_read_ cannot be
// left pointing at a destroyed block.
void Channels::CloseFile(std::span<const int> channels) {
  current_read_ = nullptr;
  if (channels.empty()) {
    for (int channel = kLowestChannel; channel <= kHighestChannel; ++channel) Close(channel);
    return;
  }
  for (const int channel : channels) Close(channel);
}

ReadBlock* Channels::OpenChannel(int channel) {
  return IsChannelNumber(channel) ? open_[static_cast<std::size_t>(channel)].get() : nullptr;
}

void Channels::Close(int channel) {
  ReadBlock* block = OpenChannel(channel);
  if (block == nullptr) return;
  // The handle is copied out first because the reset destroys the block that holds it. The slot is
  // emptied before the host is asked, so the channel counts as closed even when that close fails
  // and raises an error.
  const int handle = block->handle();
  open_[static_cast<std::size_t>(channel)].reset();
  if (!files_.Close(handle)) base::RaiseRunTimeError(base::ErrorNumber::kPathFileAccessError);
}

}  // namespace seqio
