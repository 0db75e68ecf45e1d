/*
 * Two fixed tables and a terminal's own acsc string, each searched from the front for the first
 * match. A character goes to its letter through LineDrawingLetter, and the letter then goes either
 * to the terminal's byte through AlternateCharacter or to plain ASCII through LineDrawingStandIn.
 * U+2554, for example, gives 'l', and 'l' gives '+'.
 */
#include "host/line_drawing.h"

#include <utility>

namespace host {
namespace {

// Several characters share a letter, so the table cannot be read backwards to recover a character.
// A letter added here needs an entry in kStandIns too, or it is shown as '?'.
constexpr std::pair<char32_t, char> kLetters[] = {
    // Single lines.
    {U'\u2500', 'q'},
    {U'\u2502', 'x'},
    {U'\u250C', 'l'},
    {U'\u2510', 'k'},
    {U'\u2514', 'm'},
    {U'\u2518', 'j'},
    {U'\u251C', 't'},
    {U'\u2524', 'u'},
    {U'\u252C', 'w'},
    {U'\u2534', 'v'},
    {U'\u253C', 'n'},
    // Double and mixed lines, by the single line of the same shape.
    {U'\u2550', 'q'},
    {U'\u2551', 'x'},
    {U'\u2552', 'l'},
    {U'\u2553', 'l'},
    {U'\u2554', 'l'},
    {U'\u2555', 'k'},
    {U'\u2556', 'k'},
    {U'\u2557', 'k'},
    {U'\u2558', 'm'},
    {U'\u2559', 'm'},
    {U'\u255A', 'm'},
    {U'\u255B', 'j'},
    {U'\u255C', 'j'},
    {U'\u255D', 'j'},
    {U'\u255E', 't'},
    {U'\u255F', 't'},
    {U'\u2560', 't'},
    {U'\u2561', 'u'},
    {U'\u2562', 'u'},
    {U'\u2563', 'u'},
    {U'\u2564', 'w'},
    {U'\u2565', 'w'},
    {U'\u2566', 'w'},
    {U'\u2567', 'v'},
    {U'\u2568', 'v'},
    {U'\u2569', 'v'},
    {U'\u256A', 'n'},
    {U'\u256B', 'n'},
    {U'\u256C', 'n'},
    // Shades, blocks and symbols.
    {U'\u2591', 'h'},
    {U'\u2592', 'a'},
    {U'\u2593', 'a'},
    {U'\u2588', '0'},
    {U'\u00B0', 'f'},
    {U'\u00B1', 'g'},
    {U'\u2264', 'y'},
    {U'\u2265', 'z'},
    {U'\u03C0', '{'},
    {U'\u00A3', '}'},
    {U'\u2666', '`'},
    {U'\u00B7', '~'},
    {U'\u2219', '~'},
    {U'\u25A0', '~'},
    {U'\u2192', '+'},
    {U'\u2190', ','},
    {U'\u2191', '-'},
    {U'\u2193', '.'},
    {U'\u25BA', '+'},
    {U'\u25C4', ','},
};

// The stand-ins terminal libraries have long used.
constexpr std::pair<char, char> kStandIns[] = {
    {'q', '-'}, {'x', '|'}, {'l', '+'}, {'k', '+'}, {'m', '+'}, {'j', '+'},  {'t', '+'}, {'u', '+'}, {'w', '+'},
    {'v', '+'}, {'n', '+'}, {'h', '#'}, {'a', ':'}, {'0', '#'}, {'f', '\''}, {'g', '#'}, {'y', '<'}, {'z', '>'},
    {'{', '*'}, {'}', 'f'}, {'`', '+'}, {'~', 'o'}, {'+', '>'}, {',', '<'},  {'-', '^'}, {'.', 'v'},
};

}  // namespace

std::optional<char> LineDrawingLetter(char32_t character) {
  for (const auto& [shown, letter] : kLetters) {
    if (shown == character) return letter;
  }
  return std::nullopt;
}

char LineDrawingStandIn(char letter) {
  for (const auto& [from, to] : kStandIns) {
    if (from == letter) return to;
  }
  return '?';
}

std::optional<char> AlternateCharacter(std::string_view acsc, char letter) {
  // Steps by pairs, so only the first byte of a pair is compared and never a terminal's byte that
  // happens to equal the letter. Adding to `at` instead of subtracting from the size keeps an
  // empty string from wrapping round, and an odd last byte is ignored.
  for (std::size_t at = 0; at + 1 < acsc.size(); at += 2) {
    if (acsc[at] == letter) return acsc[at + 1];
  }
  return std::nullopt;
}

}  // namespace host
