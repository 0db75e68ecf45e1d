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

  explicit Channels(host::Files& files) : files_(files) {}

  // Opens the named file for input on a closed channel.
  void OpenInput(std::string_view name, int channel);
  // True when the channel's next byte lies past the end of its file or is a Ctrl-Z.
  bool AtEndOfFile(int channel);

  // A read statement: BeginRead, one ReadNumberField per variable, EndRead.
  void BeginRead(int channel);
  float ReadNumberField();
  void EndRead() { current_read_ = nullptr; }

  // Closes each listed channel that is open; the empty list closes every open one.
  void CloseFile(std::span<const int> channels);

 private:
  static bool IsChannelNumber(int channel) { return channel >= kLowestChannel && channel <= kHighestChannel; }
  // Null when the channel is out of range or closed.
  ReadBlock* OpenChannel(int channel);
  void Close(int channel);

  host::Files& files_;
  std::array<std::unique_ptr<ReadBlock>, kHighestChannel + 1> open_;  // by channel number
  ReadBlock* current_read_ = nullptr;
  FieldText field_;
};

}  // namespace seqio
