#include "seqio/channels.h"

#include <string>

#include "frame/run_time_error.h"
#include "seqio/dos_path.h"
#include "seqio/field_cutter.h"
#include "seqio/number_conversion.h"

namespace seqio {
namespace {

[[noreturn]] void RaiseOpenRefusal(host::Files::OpenStatus status) {
  using Status = host::Files::OpenStatus;
  switch (status) {
    case Status::kPathNotFound:
      frame::RaiseRunTimeError(76);
    case Status::kAccessDenied:
      frame::RaiseRunTimeError(75);
    case Status::kNotAFile:
      frame::RaiseRunTimeError(68);
    case Status::kFileNotFound:
    case Status::kOpened:
      break;
  }
  frame::RaiseRunTimeError(53);
}

}  // namespace

void Channels::OpenInput(std::string_view name, int channel) {
  if (name.empty()) frame::RaiseRunTimeError(52);
  const bool device = NamesDevice(name);
  const std::string path = device ? std::string() : FullDosPath(name, files_);
  if (!IsChannelNumber(channel)) frame::RaiseRunTimeError(52);
  if (open_[static_cast<std::size_t>(channel)]) frame::RaiseRunTimeError(55);
  if (device) frame::RaiseRunTimeError(68);

  const host::Files::OpenResult opened = files_.OpenForReading(path);
  if (opened.status != host::Files::OpenStatus::kOpened) RaiseOpenRefusal(opened.status);
  open_[static_cast<std::size_t>(channel)] = std::make_unique<ReadBlock>(files_, opened.handle);
}

bool Channels::AtEndOfFile(int channel) {
  ReadBlock* block = OpenChannel(channel);
  if (block == nullptr) frame::RaiseRunTimeError(52);
  return block->AtEnd();
}

void Channels::BeginRead(int channel) {
  current_read_ = OpenChannel(channel);
  if (current_read_ == nullptr) frame::RaiseRunTimeError(52);
}

float Channels::ReadNumberField() {
  if (current_read_ == nullptr) frame::RaiseRunTimeError(52);
  CutField(*current_read_, field_);
  return ConvertField(field_.view());
}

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
  const int handle = block->handle();
  open_[static_cast<std::size_t>(channel)].reset();
  if (!files_.Close(handle)) frame::RaiseRunTimeError(75);
}

}  // namespace seqio
