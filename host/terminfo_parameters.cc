/*
 * A capability is interpreted in one pass from left to right: plain bytes are copied, and each "%"
 * hands over to Directive, which works on a stack of numbers. Conditionals are not parsed ahead;
 * %t and %e simply move the reading position forward through SkipPast. A malformed string is not
 * an error: an empty stack yields 0, the end of the text reads as NUL, and an unknown directive
 * sends nothing.
 */
#include "host/terminfo_parameters.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace host {
namespace {

// A wider number than this is no entry's intent: it sends nothing, as the terminal library refuses it.
constexpr int kWidest = 10000;

// The language's arithmetic is on 32-bit numbers that wrap, whatever a string asks.
int Wrapped(long long value) { return static_cast<int>(static_cast<std::uint32_t>(value)); }

// Holds the state of one expansion and is good for one Run, since the position is not set back. It
// keeps only a view, so the capability's text must outlive it. For example, "[%i%p1%d;%p2%dH" with
// 4 and 9 first raises both parameters by one, then pushes and prints each in turn, giving
// "[5;10H".
class Expansion {
 public:
  Expansion(std::string_view capability, int first, int second) : text_(capability) {
    parameters_[0] = first;
    parameters_[1] = second;
  }

  std::string Run() {
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c != '%') {
        out_.push_back(c);
        continue;
      }
      Directive();
    }
    return out_;
  }

 private:
  void Push(int value) { stack_.push_back(value); }
  // Popping an empty stack gives 0, so a string that takes more than it pushed still expands.
  int Pop() {
    if (stack_.empty()) return 0;
    const int value = stack_.back();
    stack_.pop_back();
    return value;
  }
  // The right operand was pushed last, so it comes off first: "%p1%{2}%-" is the first parameter
  // minus 2. Working in long long keeps the operation itself from overflowing; 2147483647 + 1 is
  // then wrapped to -2147483648.
  void Binary(long long (*operation)(long long, long long)) {
    const int y = Pop();
    const int x = Pop();
    Push(Wrapped(operation(x, y)));
  }
  // Names outside a-z and A-Z all share one spare variable, so that the caller has something to
  // assign to or read from.
  int& Variable(char name) {
    if (name >= 'a' && name <= 'z') return dynamic_[static_cast<std::size_t>(name - 'a')];
    if (name >= 'A' && name <= 'Z') return static_[static_cast<std::size_t>(name - 'A')];
    return scratch_;
  }
  // At the end of the text this gives NUL, which matches no directive, so a lone "%" at the end
  // sends nothing.
  char Next() { return at_ < text_.size() ? text_[at_++] : '\0'; }

  void Directive() {
    // Flags, width and precision as printf takes them; they matter only to a
    // conversion, and any other directive after them is read as it stands.
    std::string format = "%";
    // A "-" is a flag only after a colon: "%:-5d" aligns to the left, while "%-" subtracts.
    bool allow_minus = false;
    int field = 0;  // the width or precision being read
    bool too_wide = false;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (std::isdigit(static_cast<unsigned char>(c))) {
        // The cap stops a long run of digits from overflowing: 12000 is read as 1, 12, 120, 1200
        // and then 10001, just enough to count as too wide. too_wide then stays set, even when a
        // smaller precision follows.
        field = std::min(field * 10 + (c - '0'), kWidest + 1);
        too_wide = too_wide || field > kWidest;
      } else {
        field = 0;
      }
      if (c == ':') {
        allow_minus = true;
      } else if (c == '.' || c == '#' || c == ' ' || std::isdigit(static_cast<unsigned char>(c)) ||
                 (c == '-' && allow_minus)) {
        format.push_back(c);
      } else {
        break;
      }
      ++at_;
    }
    const char c = Next();
    switch (c) {
      case 'd':
      case 'o':
      case 'x':
      case 'X': {
        format.push_back(c);
        // The value is popped even if the number is too wide to print, so that the directives
        // after it find the stack as they expect.
        const int value = Pop();
        if (too_wide) break;
        std::array<char, kWidest + 64> buffer;
        const int length = std::snprintf(buffer.data(), buffer.size(), format.c_str(), value);
        if (length > 0) out_.append(buffer.data(), std::min(static_cast<std::size_t>(length), buffer.size() - 1));
        break;
      }
      case 's':
        Pop();
        break;  // a string parameter: numbers have none
      case '%':
        out_.push_back('%');
        break;
      case 'c': {
        // A NUL would end the string for a C caller; terminfo sends 0200 instead.
        const int value = Pop();
        out_.push_back(value == 0 ? '\200' : static_cast<char>(value));
        break;
      }
      case 'p': {
        const char digit = Next();
        // Only the first two parameters are given by the caller; %p3 to %p9 push 0 unless there is
        // no such digit, which pushes 0 as well.
        Push(digit >= '1' && digit <= '9' ? parameters_[static_cast<std::size_t>(digit - '1')] : 0);
        break;
      }
      case 'P':
        Variable(Next()) = Pop();
        break;
      case 'g':
        Push(Variable(Next()));
        break;
      case '\'': {
        Push(static_cast<unsigned char>(Next()));
        Next();  // the closing quote
        break;
      }
      case '{': {
        int value = 0;
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
          value = Wrapped(value * 10LL + (text_[at_++] - '0'));
        }
        if (at_ < text_.size() && text_[at_] == '}') ++at_;
        Push(value);
        break;
      }
      case 'l':  // the length of a string: numbers have none
        Pop();
        Push(0);
        break;
      case '+':
        Binary([](long long x, long long y) { return x + y; });
        break;
      case '-':
        Binary([](long long x, long long y) { return x - y; });
        break;
      case '*':
        Binary([](long long x, long long y) { return x * y; });
        break;
      case '/':
        // Division by zero is undefined in C++, so here and in the remainder below it gives 0.
        Binary([](long long x, long long y) { return y == 0 ? 0LL : x / y; });
        break;
      case 'm':
        Binary([](long long x, long long y) { return y == 0 ? 0LL : x % y; });
        break;
      case '&':
        Binary([](long long x, long long y) { return x & y; });
        break;
      case '|':
        Binary([](long long x, long long y) { return x | y; });
        break;
      case '^':
        Binary([](long long x, long long y) { return x ^ y; });
        break;
      case '=':
        Binary([](long long x, long long y) { return (x == y) ? 1LL : 0LL; });
        break;
      case '<':
        Binary([](long long x, long long y) { return (x < y) ? 1LL : 0LL; });
        break;
      case '>':
        Binary([](long long x, long long y) { return (x > y) ? 1LL : 0LL; });
        break;
      case 'A':
        Binary([](long long x, long long y) { return (x != 0 && y != 0) ? 1LL : 0LL; });
        break;
      case 'O':
        Binary([](long long x, long long y) { return (x != 0 || y != 0) ? 1LL : 0LL; });
        break;
      case '!':
        Push(int{Pop() == 0});
        break;
      case '~':
        Push(~Pop());
        break;
      case 'i':
        // The parameters themselves change, so each later %p sees the raised value, while values
        // already on the stack do not.
        parameters_[0] = Wrapped(parameters_[0] + 1LL);
        parameters_[1] = Wrapped(parameters_[1] + 1LL);
        break;
      case 't':
        // A true condition just reads on into the then part. With
        // "%?%p1%{8}%<%t3%p1%d%e9%p1%{8}%-%d%;", 3 gives "33"; 10 fails the test, goes on after
        // the %e and gives "92".
        if (Pop() == 0) SkipPast(true);
        break;
      case 'e':
        // Reached by reading on, %e means that the then part has just been carried out, so
        // everything up to the closing %; is passed over, further else parts included.
        SkipPast(false);
        break;
      default:
        break;  // %? and %; mark places only; anything else sends nothing
    }
  }

  // After a false condition, on to its else part (`to_else`) or past its end.
  void SkipPast(bool to_else) {
    // Counts the conditionals opened within the skipped part, so that their %e and %; are not
    // taken for the ones sought. A false condition without an else part stops after its %;, and an
    // unclosed conditional skips to the end of the text.
    int depth = 0;
    while (at_ < text_.size()) {
      // The byte after "%" is taken along with it, so in "%%e" the second "%" does not begin an
      // else.
      if (text_[at_++] != '%' || at_ >= text_.size()) continue;
      const char c = text_[at_++];
      if (c == '?') {
        ++depth;
      } else if (c == ';') {
        if (depth-- == 0) return;
      } else if (c == 'e' && to_else && depth == 0) {
        return;
      }
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::array<int, 9> parameters_{};
  std::vector<int> stack_;
  std::array<int, 26> dynamic_{};
  std::array<int, 26> static_{};
  int scratch_ = 0;
  std::string out_;
};

}  // namespace

// Each call starts with a new Expansion, so variables set by %P, the capital ones included, do not
// carry over to the next string.
std::string ExpandParameters(std::string_view capability, int first, int second) {
  return Expansion(capability, first, second).Run();
}

}  // namespace host
