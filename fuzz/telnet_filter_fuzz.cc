// Arbitrary bytes from a caller through the telnet filter, cut into reads where
// the first byte says. Bytes without IAC are keys as they came, CR LF and CR NUL
// made one CR; and whatever the door sends comes back through a second filter
// as the same keys.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/telnet_filter.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

// What a caller's bytes without telnet commands come to as keys.
std::string WithCrPairsAsOneCr(std::string_view bytes) {
  std::string keys;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    keys += bytes[i];
    if (bytes[i] == '\r' && i + 1 < bytes.size() && (bytes[i + 1] == '\n' || bytes[i + 1] == '\0')) ++i;
  }
  return keys;
}

std::string KeysOf(const std::vector<host::CallerEvent>& events) {
  std::string keys;
  for (const host::CallerEvent& event : events) {
    if (event.kind == host::CallerEvent::Kind::kKey) {
      keys += static_cast<char>(event.key);
    } else {
      Check(event.size.columns >= 0 && event.size.columns <= 0xFFFF);
      Check(event.size.rows >= 0 && event.size.rows <= 0xFFFF);
    }
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t cuts = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  host::TelnetFilter door((cuts & 1) != 0);
  std::string keys;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if ((cuts >> (i % 7 + 1) & 1) == 0 && i + 1 < bytes.size()) continue;
    keys += KeysOf(door.Receive(bytes.substr(start, i + 1 - start)));
    start = i + 1;
  }
  door.TakeOutgoing();
  if (bytes.find('\xFF') == std::string_view::npos) Check(keys == WithCrPairsAsOneCr(bytes));

  // The door's bytes on the wire, read by a caller's filter: keys as sent, but for
  // the LF of each CR LF.
  host::TelnetFilter sender(false);
  host::TelnetFilter caller(false);
  sender.Send(bytes.substr(0, bytes.size() / 2));
  sender.Send(bytes.substr(bytes.size() / 2));
  std::string sent_then_read = KeysOf(caller.Receive(sender.TakeOutgoing()));
  std::string expected;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    expected += bytes[i];
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
  }
  Check(sent_then_read == expected);
  return 0;
}
