#pragma once

#include <array>
#include <memory>
#include <span>
#include <string_view>

#include "host/files.h"
#include "seqio/field_text.h"
#include "seqio/read_block.h"

namespace seqio {

// The numbered file channels 1 to 255 for sequential input of numeric fields.
// Every failure is raised as a run-time error; nothing returns a status.
class Channels {
 public:
  static constexpr int kLowestChannel = 1;
  static constexpr int kHighestChannel = 255;

  // Whether SkipSupersededRecords may pass records over; without it every record
  // is read field by field, the exact path that the fast one must agree with.
  enum class RecordSkipping { kAllowed, kNever };

  explicit Channels(host::Files& files, RecordSkipping skipping = RecordSkipping::kAllowed)
      : files_(files), skipping_(skipping) {}

  // Opens the named file for input on a closed channel.
  void OpenInput(std::string_view name, int channel);
  // True when the channel's next byte lies past the end of its file or is a Ctrl-Z.
  bool AtEndOfFile(int channel);

  // A read statement: BeginRead, one ReadNumberField per variable, EndRead.
  void BeginRead(int channel);
  float ReadNumberField();
  void EndRead() { current_read_ = nullptr; }

  // For a reader that stores every record of `fields` fields in the same variables:
  // passes over the buffered records whose values the next record surely
  // overwrites, and that could not have failed. Never fails, never asks the host,
  // and leaves the channel as reading those records would have left it.
  void SkipSupersededRecords(int channel, int fields);

  // Closes each listed channel that is open; the empty list closes every open one.
  void CloseFile(std::span<const int> channels);

 private:
  static bool IsChannelNumber(int channel) { return channel >= kLowestChannel && channel <= kHighestChannel; }
  // Null when the channel is out of range or closed.
  ReadBlock* OpenChannel(int channel);
  void Close(int channel);

  host::Files& files_;
  RecordSkipping skipping_;
  // Records to read before trying to skip again, so that a file with few records
  // to pass over does not pay for looking; set back when a file is opened.
  int records_before_skipping_ = 0;
  int skip_misses_ = 0;
  std::array<std::unique_ptr<ReadBlock>, kHighestChannel + 1> open_;  // by channel number
  ReadBlock* current_read_ = nullptr;
  FieldText field_;
};

}  // namespace seqio
