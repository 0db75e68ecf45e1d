// Feeds arbitrary terminal input to the key decoder, with an escape timeout
// wherever the first byte's bits say: every key delivered is one character code.
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "host/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  host::KeyDecoder decoder((data[0] & 1) != 0);
  for (std::size_t i = 1; i < size; ++i) {
    const std::optional<int> key = decoder.Feed(data[i]);
    if (key && (*key < 0 || *key > 255)) std::abort();
    if ((data[0] >> (i % 7 + 1) & 1) != 0 && decoder.pending()) {
      const std::optional<int> timed_out = decoder.Timeout();
      if (timed_out && *timed_out != 27) std::abort();
      if (decoder.pending()) std::abort();
    }
  }
  return 0;
}
