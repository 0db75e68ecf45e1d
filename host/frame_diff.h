#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/display_memory.h"
#include "host/screen_frame.h"

namespace host {

// The cost of a way a terminal lacks: more than any way it has.
inline constexpr int kNoWay = 1 << 20;

// What a terminal can do and what each way costs it in bytes (kNoWay where it
// cannot), for the diff to choose the cheapest.
struct TerminalTraits {
  int colours = 0;  // 0: text only; below 16 the bright foregrounds are bold
  bool bold = false;
  bool blink = false;
  bool background_erases = false;     // bce
  bool scrolls_at_last_cell = false;  // am without xenl
  bool margins_switch = false;        // rmam: the last cell can be written without a scroll
  bool down_is_line_feed = false;     // cud1 is a bare line feed
  int clear = kNoWay;
  int erase_line = kNoWay;
  int home = kNoWay;
  int line_start = kNoWay;  // cr
  int down_one = kNoWay;    // cud1
  int right_one = kNoWay;   // cuf1
  int move_columns = DisplayMemory::kColumns;
  std::vector<int> move;  // cup to each cell, row by row of move_columns
  std::array<int, DisplayMemory::kColumns + 1> column = Filled<DisplayMemory::kColumns + 1>();  // hpa, by column
  std::array<int, DisplayMemory::kColumns + 1> right = Filled<DisplayMemory::kColumns + 1>();   // cuf, by count
  std::array<int, 256> glyph = Filled<256>();  // a code written again where it is shown; kNoWay where it cannot be

  int Move(int row, int column_to) const {
    const auto at = static_cast<std::size_t>((row - 1) * move_columns + column_to - 1);
    return at < move.size() ? move[at] : kNoWay;
  }

 private:
  template <std::size_t N>
  static std::array<int, N> Filled() {
    std::array<int, N> costs;
    costs.fill(kNoWay);
    return costs;
  }
};

// The terminal's attributes: colour numbers as the terminal counts them, -1 for its default.
struct Pen {
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  friend bool operator==(const Pen&, const Pen&) = default;
};

// One thing to send. Moves and attribute changes name the capability that does
// them; text is code page 437 codes, written with the attributes last set.
struct DrawStep {
  enum class Kind : std::uint8_t {
    kHideCursor,
    kShowCursor,
    kResetAttributes,
    kForeground,  // first: the colour
    kBackground,  // first: the colour
    kBold,
    kBlink,
    kClear,
    kEraseLine,
    kMarginsOff,
    kMarginsOn,
    kMove,  // cup to row first, column second
    kHome,
    kColumn,     // hpa to column first
    kRight,      // cuf by first
    kRightOne,   // cuf1
    kLineStart,  // cr
    kDown,       // cud1
    kText,
  };
  Kind kind;
  int first = 0;
  int second = 0;
  std::string text;
  friend bool operator==(const DrawStep&, const DrawStep&) = default;
};

// What a terminal shows, and the cheapest steps that bring it to a frame: only
// the cells that changed, a row's tail of blanks erased where that pays, the
// whole screen cleared where it is to be blank, attributes changed only where
// they must, each move the cheapest of cup, home, hpa, cuf, cuf1, CR, a line
// feed or the cells on the way written again. Plain data in, steps out.
class FrameDiff {
 public:
  explicit FrameDiff(const TerminalTraits& traits) : traits_(traits) {}

  // Whether the terminal has been painted since the start or the last Forget.
  bool painted() const { return !shown_.empty(); }
  // The terminal's screen is no longer known: the next frame starts from a wipe.
  void Forget() { shown_.clear(); }

  // Appends to `steps` what brings the terminal to `wanted`, the cursor at its
  // cursor, and takes `wanted` as shown.
  void Diff(const ScreenFrame& wanted, std::vector<DrawStep>& steps);
  // Appends what hands the screen back: default attributes, the cursor at
  // `wanted`'s and shown.
  void Restore(const ScreenFrame& wanted, std::vector<DrawStep>& steps);

 private:
  struct Way;

  void Wipe(const ScreenFrame& wanted);
  void DiffRow(int row, const ScreenFrame& wanted);
  void MoveTo(int row, int column, const ScreenFrame& wanted);
  bool RewriteCost(int row, int from, int to, const ScreenFrame& wanted, int& cost) const;
  void AlongRow(int row, int from, int column, const ScreenFrame& wanted, Way& way) const;
  void Send(const Way& way, int row, int from, int column, const ScreenFrame& wanted);
  void SetPen(const Pen& wanted);
  void SetPenFor(const Cell& cell);
  void WriteCell(int row, int column, const Cell& cell);
  void Add(DrawStep::Kind kind, int first = 0, int second = 0);
  Pen PenOf(std::uint8_t attribute) const;
  bool LooksSame(const Cell& a, const Cell& b) const;
  bool PenShows(const Cell& cell) const;
  bool CanEraseWith(int background) const;
  bool CanClearWith(int background) const;
  Cell& Shown(int row, int column) { return shown_[Index(row, column)]; }
  const Cell& Shown(int row, int column) const { return shown_[Index(row, column)]; }
  std::size_t Index(int row, int column) const { return static_cast<std::size_t>((row - 1) * columns_ + column - 1); }

  const TerminalTraits& traits_;
  std::vector<DrawStep>* steps_ = nullptr;
  std::vector<Cell> shown_;  // what the terminal shows; empty until the first paint
  int rows_ = 0;             // the rows and columns that shown_ covers
  int columns_ = 0;
  TerminalGeometry terminal_;
  bool newline_starts_line_ = false;
  Pen pen_;
  int cursor_row_ = 0;  // where the terminal's cursor stands; 0 when not known
  int cursor_column_ = 0;
};

}  // namespace host
