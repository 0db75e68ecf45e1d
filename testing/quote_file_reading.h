#pragma once

#include <span>
#include <string_view>

#include "seqio/channels.h"

namespace testing_host {

// Through one quote file the way the board loads a series: open it on `channel`,
// then, while the channel is not at its end, a read statement of seven number
// fields, each handed to `take_field`; then close the channel.
template <class TakeField>
void ReadQuoteFile(seqio::Channels& channels, std::string_view name, int channel, TakeField&& take_field) {
  channels.OpenInput(name, channel);
  while (!channels.AtEndOfFile(channel)) {
    channels.BeginRead(channel);
    for (int field = 0; field < 7; ++field) take_field(channels.ReadNumberField());
    channels.EndRead();
  }
  channels.CloseFile(std::span<const int>(&channel, 1));
}

}  // namespace testing_host
