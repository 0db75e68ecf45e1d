#include "host/terminfo_padding.h"

#include <algorithm>
#include <cctype>

namespace host {
namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// A byte takes 9 bit times on the line, as terminfo counts them.
constexpr long kBitsPerCharacter = 9;
// A longer delay than this, in tenths of a millisecond, is an entry's mistake: it is cut to ten seconds.
constexpr long kLongestDelay = 100000;

void AppendDelay(std::string& out, long tenths_of_ms, bool mandatory, const PaddingRule& rule) {
  const bool wanted = mandatory || (!rule.xon && rule.padding_speed > 0 && rule.line_speed >= rule.padding_speed);
  if (!wanted || tenths_of_ms <= 0 || rule.no_pad_character) return;
  const long ms = tenths_of_ms / 10;
  const long count = ms * rule.line_speed / (kBitsPerCharacter * 1000);
  out.append(static_cast<std::size_t>(count), rule.pad_character);
}

}  // namespace

std::string ApplyPadding(std::string_view expanded, const PaddingRule& rule) {
  std::string out;
  std::size_t at = 0;
  while (at < expanded.size()) {
    const char c = expanded[at++];
    out.push_back(c);
    if (c != '$' || at >= expanded.size()) continue;
    // A "$" not opening a delay takes the byte after it along as text.
    if (expanded[at] != '<') {
      out.push_back(expanded[at++]);
      continue;
    }
    out.pop_back();
    // "$<" must go on with a number and end with ">" to be a delay; else it is text.
    const std::size_t start = at + 1;
    if (start >= expanded.size() || (!IsDigit(expanded[start]) && expanded[start] != '.') ||
        expanded.find('>', start) == std::string_view::npos) {
      out.push_back('$');
      continue;
    }
    at = start;
    long tenths = 0;
    while (at < expanded.size() && IsDigit(expanded[at])) {
      tenths = std::min(tenths * 10 + (expanded[at++] - '0'), kLongestDelay);
    }
    tenths = std::min(tenths * 10, kLongestDelay);
    if (at < expanded.size() && expanded[at] == '.') {
      ++at;
      if (at < expanded.size() && IsDigit(expanded[at])) tenths += expanded[at++] - '0';
      while (at < expanded.size() && IsDigit(expanded[at])) ++at;
    }
    bool mandatory = false;
    // "*" scales the delay by the lines affected: one, for everything sent here.
    while (at < expanded.size() && (expanded[at] == '*' || expanded[at] == '/')) {
      if (expanded[at] == '/') mandatory = true;
      ++at;
    }
    AppendDelay(out, tenths, mandatory, rule);
    if (at < expanded.size()) ++at;  // the closing ">"
  }
  return out;
}

}  // namespace host
