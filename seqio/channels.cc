#include "seqio/channels.h"

namespace seqio {

void Channels::CloseFile(std::span<const int> /*channels*/) {}

}  // namespace seqio
