// Feeds arbitrary capability strings, as a terminfo entry may hold them, to the
// parameter expander and the padding: neither may fault, whatever the string's
// arithmetic, nesting or delays, and padding that cannot be sent as characters
// only ever takes bytes away.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/terminfo_padding.h"
#include "host/terminfo_parameters.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int first = static_cast<std::int8_t>(data[0]) * 1000;
  const int second = data[1];
  const std::string_view capability(reinterpret_cast<const char*>(data + 3), size - 3);
  const std::string expanded = host::ExpandParameters(capability, first, second);
  if (host::ExpandParameters(capability, first, second) != expanded) std::abort();

  host::PaddingRule rule;
  rule.xon = (data[2] & 1) != 0;
  rule.padding_speed = (data[2] & 2) != 0 ? 9600 : -1;
  rule.line_speed = (data[2] & 4) != 0 ? 115200 : 300;
  rule.pad_character = (data[2] & 8) != 0 ? 'x' : '\0';
  const std::string padded = host::ApplyPadding(expanded, rule);
  rule.no_pad_character = true;
  const std::string unpadded = host::ApplyPadding(expanded, rule);
  if (unpadded.size() > expanded.size() || unpadded.size() > padded.size()) std::abort();
  return 0;
}
