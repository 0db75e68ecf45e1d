#pragma once

#include <optional>

#include "base/run_time_error.h"
#include "board/quotes.h"
#include "seqio/channels.h"
#include "testing/fake_host.h"

namespace testing_host {

// What the board's load of the six series left: the quotes, and the error that
// ended it, if one did.
struct BoardLoad {
  board::Quotes quotes;
  std::optional<base::RunTimeError> error;
};

// The six series loaded from `files` as the board driver loads them, through the
// procedure's calls, so that an error carries its report address.
BoardLoad LoadBoardSeries(FakeFiles& files,
                          seqio::Channels::RecordSkipping skipping = seqio::Channels::RecordSkipping::kAllowed);

}  // namespace testing_host
