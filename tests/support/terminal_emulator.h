#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace testing_host {

// Just enough of an ANSI terminal to follow what the display sends to xterm,
// screen or the Linux console: printing with a pending wrap, CR, LF, the cursor
// moves (CUP, CUF, CHA/HPA, VPA), erasing (EL, ED 2) and SGR colours, bold and
// blink. Anything else is skipped. Colours are terminal numbers, -1 the default.
class TerminalEmulator {
 public:
  struct Cell {
    std::string character = " ";  // UTF-8
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool blink = false;
  };

  TerminalEmulator(int columns, int rows, bool background_erases);

  void Feed(std::string_view bytes);
  const Cell& At(int row, int column) const;  // 1-based
  int row() const { return row_; }
  int column() const { return column_; }

 private:
  void Print(const std::string& character);
  void LineFeed();
  void Erase(int row, int from, int to);
  void ControlSequence(char final, const std::vector<int>& parameters, bool private_mode);
  void Sgr(const std::vector<int>& parameters);

  int columns_;
  int rows_;
  bool background_erases_;
  std::vector<Cell> cells_;
  int row_ = 1;
  int column_ = 1;
  bool wrap_pending_ = false;
  Cell pen_;
  std::string pending_;  // an unfinished escape sequence or UTF-8 character
};

}  // namespace testing_host
