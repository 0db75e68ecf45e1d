/*
 * Turns a byte stream into a grid of character cells, as a terminal would show it. Feed splits the
 * stream into characters, CR, LF and escape sequences, and keeps an unfinished one in pending_, so
 * the stream may be cut at any byte between two calls. Characters go to Print, which stamps them
 * with the pen that Sgr last set; CSI sequences go to ControlSequence, which moves the cursor,
 * erases or hands on to Sgr.
 */
#include "support/terminal_emulator.h"

#include <algorithm>

namespace testing_host {

TerminalEmulator::TerminalEmulator(int columns, int rows, bool background_erases)
    : columns_(columns),
      rows_(rows),
      background_erases_(background_erases),
      cells_(static_cast<std::size_t>(columns * rows)) {}

// Rows lie one after another in cells_: with 80 columns, row 2, column 1 is index 80. The position
// isn't checked, so it must lie on the screen.
const TerminalEmulator::Cell& TerminalEmulator::At(int row, int column) const {
  return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
}

// Both ends are included. The blanks take at most the pen's background; its foreground, bold and
// blink don't reach them.
void TerminalEmulator::Erase(int row, int from, int to) {
  Cell blank;
  if (background_erases_) blank.background = pen_.background;
  for (int column = from; column <= to; ++column)
    cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)] = blank;
}

void TerminalEmulator::LineFeed() {
  if (row_ < rows_) {
    ++row_;
    return;
  }
  // On the bottom row the screen scrolls instead: the rotation brings the old top row to the
  // bottom, where it is blanked, and row_ stays.
  std::rotate(cells_.begin(), cells_.begin() + columns_, cells_.end());
  Erase(rows_, 1, columns_);
}

void TerminalEmulator::Print(const std::string& character) {
  // A character in the last column leaves the cursor there, and only the next one moves on. So 80
  // characters fill the bottom row of an 80-column screen without scrolling it, and the 81st
  // scrolls.
  if (wrap_pending_) {
    column_ = 1;
    LineFeed();
    wrap_pending_ = false;
  }
  Cell cell = pen_;
  cell.character = character;
  cells_[static_cast<std::size_t>((row_ - 1) * columns_ + column_ - 1)] = cell;
  if (column_ == columns_) {
    wrap_pending_ = true;
  } else {
    ++column_;
  }
}

void TerminalEmulator::Sgr(const std::vector<int>& parameters) {
  // A sequence without parameters means a reset, the same as 0.
  for (const int code : parameters.empty() ? std::vector<int>{0} : parameters) {
    if (code == 0) pen_ = Cell{};
    if (code == 1) pen_.bold = true;
    if (code == 5) pen_.blink = true;
    if (code >= 30 && code <= 37) pen_.foreground = code - 30;
    if (code == 39) pen_.foreground = -1;
    if (code >= 40 && code <= 47) pen_.background = code - 40;
    if (code == 49) pen_.background = -1;
    // The bright colours follow the eight plain ones: 91 gives 9.
    if (code >= 90 && code <= 97) pen_.foreground = code - 90 + 8;
    if (code >= 100 && code <= 107) pen_.background = code - 100 + 8;
  }
}

void TerminalEmulator::ControlSequence(char final, const std::vector<int>& parameters, bool private_mode) {
  if (private_mode) return;  // cursor shape and margins: nothing on the cells
  // A parameter that is left out or zero takes the fallback, so both ESC [ H and ESC [ 0 ; 0 H go
  // to row 1, column 1.
  const auto parameter = [&](std::size_t i, int fallback) {
    return i < parameters.size() && parameters[i] != 0 ? parameters[i] : fallback;
  };
  const auto clamp_column = [&](int column) { return std::clamp(column, 1, columns_); };
  switch (final) {
    case 'H':
      row_ = std::clamp(parameter(0, 1), 1, rows_);
      column_ = clamp_column(parameter(1, 1));
      break;
    case 'C':
      column_ = clamp_column(column_ + parameter(0, 1));
      break;
    case 'G':
      column_ = clamp_column(parameter(0, 1));
      break;
    case 'd':
      row_ = std::clamp(parameter(0, 1), 1, rows_);
      break;
    case 'K':
      if (parameter(0, 0) == 0) Erase(row_, column_, columns_);
      break;
    case 'J':
      if (parameter(0, 0) == 0) {
        Erase(row_, column_, columns_);
        for (int row = row_ + 1; row <= rows_; ++row) Erase(row, 1, columns_);
      } else if (parameter(0, 0) == 2) {
        for (int row = 1; row <= rows_; ++row) Erase(row, 1, columns_);
      }
      break;
    case 'm':
      Sgr(parameters);
      return;  // an attribute change keeps a pending wrap
    default:
      return;
  }
  // Cursor moves and erasing drop a pending wrap, so the next character is printed at the cursor
  // and not on a new line.
  wrap_pending_ = false;
}

void TerminalEmulator::Feed(std::string_view bytes) {
  for (const char byte : bytes) {
    const auto unsigned_byte = static_cast<unsigned char>(byte);
    if (!pending_.empty() && pending_[0] == '\033') {
      pending_ += byte;
      if (pending_.size() == 2 && byte != '[') {
        if (byte != '(') pending_.clear();  // ESC ( B: a character set, one byte more
        continue;
      }
      if (pending_.size() == 3 && pending_[1] == '(') {
        pending_.clear();
        continue;
      }
      // The '[' itself lies in the range of final bytes; asking for three bytes keeps it from
      // ending the sequence.
      if (pending_.size() >= 3 && unsigned_byte >= 0x40 && unsigned_byte <= 0x7E) {
        const bool private_mode = pending_[2] == '?';
        std::vector<int> parameters;
        int value = 0;
        bool any = false;
        // The bound leaves out the final byte, which is no part of a parameter.
        for (std::size_t i = private_mode ? 3 : 2; i + 1 < pending_.size(); ++i) {
          if (pending_[i] == ';') {
            parameters.push_back(value);
            value = 0;
            any = false;
          } else {
            value = value * 10 + (pending_[i] - '0');
            any = true;
          }
        }
        // A ';' at the end has a zero after it, so "5;" gives 5 and 0, while no digits and no ';'
        // give an empty list.
        if (any || !parameters.empty()) parameters.push_back(value);
        pending_.clear();
        ControlSequence(byte, parameters, private_mode);
      }
      continue;
    }
    if (!pending_.empty()) {  // inside a UTF-8 character
      pending_ += byte;
      const auto lead = static_cast<unsigned char>(pending_[0]);
      // The lead byte tells the length: 0xE2 starts a character of three bytes, which is printed
      // as one cell once the third is in.
      const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      if (pending_.size() == length) {
        Print(pending_);
        pending_.clear();
      }
      continue;
    }
    if (byte == '\033' || unsigned_byte >= 0xC0) {
      pending_ = byte;
    } else if (byte == '\r') {
      column_ = 1;
      wrap_pending_ = false;
    } else if (byte == '\n') {
      // The column is kept; only a CR goes back to the first.
      LineFeed();
      wrap_pending_ = false;
    } else if (unsigned_byte >= 0x20 && unsigned_byte < 0x7F) {
      Print(std::string(1, byte));
    }
  }
}

}  // namespace testing_host
