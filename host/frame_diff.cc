#include "host/frame_diff.h"

#include <algorithm>

namespace host {
namespace {

// The PC numbers its colours blue-green-red, terminfo red-green-blue: each PC
// colour goes to the terminal colour of the same name.
constexpr int kTerminalColourOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kBlack = 0;
constexpr std::uint8_t kGreyOnBlack = 7;

bool IsBlank(const Cell& cell) { return cell.code == ' '; }
int BackgroundOf(const Cell& cell) { return (cell.attribute >> 4) & 7; }

}  // namespace

// A way to a place: how to reach the line start first, if at all, then how
// along the row.
struct FrameDiff::Way {
  enum class Start { kNone, kLineStart, kDown, kLineStartDown };
  enum class Along { kNone, kMove, kHome, kColumn, kRight, kRightOne, kRewrite };
  int cost = kNoWay;
  Start start = Start::kNone;
  Along along = Along::kNone;
};

Pen FrameDiff::PenOf(std::uint8_t attribute) const {
  Pen pen;
  if (traits_.colours == 0) return pen;
  const int foreground = attribute & 0x0F;
  pen.background = kTerminalColourOf[(attribute >> 4) & 7];
  if (traits_.colours >= 16) {
    pen.foreground = kTerminalColourOf[foreground & 7] + (foreground & 8);
  } else {
    pen.foreground = kTerminalColourOf[foreground & 7];
    pen.bold = foreground >= 8 && traits_.bold;
  }
  pen.blink = (attribute & 0x80) != 0 && traits_.blink;
  return pen;
}

// A blank shows only its background; a terminal without colours shows only text.
bool FrameDiff::LooksSame(const Cell& a, const Cell& b) const {
  if (a.code != b.code) return false;
  if (traits_.colours == 0) return true;
  if (IsBlank(a)) return BackgroundOf(a) == BackgroundOf(b);
  return a.attribute == b.attribute;
}

bool FrameDiff::PenShows(const Cell& cell) const {
  if (traits_.colours == 0) return true;
  const Pen wanted = PenOf(cell.attribute);
  if (IsBlank(cell)) return pen_.background == wanted.background;
  return pen_ == wanted;
}

// Without bce the terminal erases to its default background, taken for black.
bool FrameDiff::CanEraseWith(int background) const {
  return traits_.erase_line < kNoWay && (traits_.colours == 0 || traits_.background_erases || background == kBlack);
}

bool FrameDiff::CanClearWith(int background) const {
  return traits_.clear < kNoWay && (traits_.colours == 0 || traits_.background_erases || background == kBlack);
}

void FrameDiff::Add(DrawStep::Kind kind, int first, int second) {
  steps_->push_back(DrawStep{kind, first, second, {}});
}

void FrameDiff::SetPen(const Pen& wanted) {
  if (traits_.colours == 0 || pen_ == wanted) return;
  // Bold and blink go off only with everything else.
  if ((pen_.bold && !wanted.bold) || (pen_.blink && !wanted.blink)) {
    Add(DrawStep::Kind::kResetAttributes);
    pen_ = Pen{};
  }
  if (pen_.foreground != wanted.foreground) Add(DrawStep::Kind::kForeground, wanted.foreground);
  if (pen_.background != wanted.background) Add(DrawStep::Kind::kBackground, wanted.background);
  if (wanted.bold && !pen_.bold) Add(DrawStep::Kind::kBold);
  if (wanted.blink && !pen_.blink) Add(DrawStep::Kind::kBlink);
  pen_ = wanted;
}

void FrameDiff::SetPenFor(const Cell& cell) {
  if (PenShows(cell)) return;
  Pen wanted = PenOf(cell.attribute);
  if (IsBlank(cell)) {
    // Only the background of a blank shows: keep the rest of the pen.
    const int background = wanted.background;
    wanted = pen_;
    wanted.background = background;
  }
  SetPen(wanted);
}

void FrameDiff::WriteCell(int row, int column, const Cell& cell) {
  SetPenFor(cell);
  if (steps_->empty() || steps_->back().kind != DrawStep::Kind::kText) Add(DrawStep::Kind::kText);
  steps_->back().text.push_back(static_cast<char>(cell.code));
  Shown(row, column) = cell;
  cursor_column_ = column + 1;
  // After the terminal's last column its cursor position is not to be trusted.
  if (cursor_column_ > terminal_.columns) cursor_row_ = 0;
}

// The cost of writing the cells from `from` to `to` of `row` again with the
// current pen; false when the pen would show one of them wrong.
bool FrameDiff::RewriteCost(int row, int from, int to, const ScreenFrame& wanted, int& cost) const {
  cost = 0;
  for (int column = from; column <= to; ++column) {
    const Cell cell = wanted.At(row, column);
    if (!PenShows(cell) || !LooksSame(cell, Shown(row, column))) return false;
    cost += traits_.glyph[cell.code];
  }
  return cost < kNoWay;
}

// From column `from` of `row` to `column`, after `way`'s start: a move right,
// or the cells in between written again. `way` keeps its cost of kNoWay when
// there is none.
void FrameDiff::AlongRow(int row, int from, int column, const ScreenFrame& wanted, Way& way) const {
  const int start = way.cost;
  way.cost = kNoWay;
  if (from > column) return;
  if (from == column) {
    if (way.start != Way::Start::kNone) way.cost = start;
    return;
  }
  int best = traits_.right[static_cast<std::size_t>(column - from)];
  way.along = Way::Along::kRight;
  if (column - from == 1 && traits_.right_one < best) {
    best = traits_.right_one;
    way.along = Way::Along::kRightOne;
  }
  int rewrite = 0;
  if (RewriteCost(row, from, column - 1, wanted, rewrite) && rewrite < best) {
    best = rewrite;
    way.along = Way::Along::kRewrite;
  }
  if (best < kNoWay) way.cost = start + best;
}

// `way` to `row`, `column`, along the row from column `from`.
void FrameDiff::Send(const Way& way, int row, int from, int column, const ScreenFrame& wanted) {
  if (way.cost >= kNoWay) return;
  using Start = Way::Start;
  if (way.start == Start::kLineStart || way.start == Start::kLineStartDown) Add(DrawStep::Kind::kLineStart);
  if (way.start == Start::kDown || way.start == Start::kLineStartDown) Add(DrawStep::Kind::kDown);
  switch (way.along) {
    case Way::Along::kNone:
      break;
    case Way::Along::kMove:
      Add(DrawStep::Kind::kMove, row, column);
      break;
    case Way::Along::kHome:
      Add(DrawStep::Kind::kHome);
      break;
    case Way::Along::kColumn:
      Add(DrawStep::Kind::kColumn, column);
      break;
    case Way::Along::kRight:
      Add(DrawStep::Kind::kRight, column - from);
      break;
    case Way::Along::kRightOne:
      Add(DrawStep::Kind::kRightOne);
      break;
    case Way::Along::kRewrite: {
      Add(DrawStep::Kind::kText);
      for (int at = from; at < column; ++at) steps_->back().text.push_back(static_cast<char>(wanted.At(row, at).code));
      break;
    }
  }
}

// The cheapest way the terminal offers to `row`, `column`: an absolute move, or
// from where the cursor stands a column move, a move right, or the cells in
// between written again; from the row above a line feed first.
void FrameDiff::MoveTo(int row, int column, const ScreenFrame& wanted) {
  if (cursor_row_ == row && cursor_column_ == column) return;
  Way best;
  best.cost = traits_.Move(row, column);
  best.along = Way::Along::kMove;
  if (row == 1 && column == 1 && traits_.home < best.cost) {
    best.cost = traits_.home;
    best.along = Way::Along::kHome;
  }
  const auto consider = [&](const Way& way) {
    if (way.cost < best.cost) best = way;
  };
  if (cursor_row_ == row) {
    Way along;
    along.cost = 0;
    AlongRow(row, cursor_column_, column, wanted, along);
    consider(along);
    Way hpa;
    hpa.cost = traits_.column[static_cast<std::size_t>(column)];
    hpa.along = Way::Along::kColumn;
    consider(hpa);
  }
  if (cursor_row_ == row || (cursor_row_ != 0 && cursor_row_ + 1 == row && traits_.down_one < kNoWay)) {
    // A move down may be a bare line feed: only after a carriage return is its column certain.
    Way line;
    if (cursor_row_ == row) {
      line.start = Way::Start::kLineStart;
      line.cost = traits_.line_start;
    } else if (newline_starts_line_) {
      line.start = Way::Start::kDown;
      line.cost = traits_.down_one;
    } else {
      line.start = Way::Start::kLineStartDown;
      line.cost = traits_.line_start + traits_.down_one;
    }
    if (column != 1) AlongRow(row, 1, column, wanted, line);
    consider(line);
  }
  const int from = cursor_column_;
  cursor_row_ = row;
  cursor_column_ = column;
  Send(best, row, best.start == Way::Start::kNone ? from : 1, column, wanted);
}

void FrameDiff::Wipe(const ScreenFrame& wanted) {
  rows_ = wanted.rows();
  columns_ = wanted.columns();
  terminal_ = wanted.terminal();
  // A line feed that the terminal driver sends as CR LF goes to the line start by itself.
  newline_starts_line_ = traits_.down_is_line_feed && terminal_.line_feed_returns;
  Add(DrawStep::Kind::kHideCursor);
  Add(DrawStep::Kind::kResetAttributes);
  pen_ = Pen{};
  if (traits_.colours > 0 && traits_.background_erases) SetPen(Pen{-1, kBlack, false, false});
  Add(DrawStep::Kind::kClear);
  cursor_row_ = 1;
  cursor_column_ = 1;
  shown_.assign(static_cast<std::size_t>(rows_ * columns_), Cell{' ', kGreyOnBlack});
}

void FrameDiff::DiffRow(int row, const ScreenFrame& wanted) {
  int first = 0;
  int last = 0;
  for (int column = 1; column <= columns_; ++column) {
    if (LooksSame(wanted.At(row, column), Shown(row, column))) continue;
    if (first == 0) first = column;
    last = column;
  }
  if (first == 0) return;
  // The row's trailing blanks of one background, erased at once where it pays.
  int tail = columns_ + 1;
  const Cell end = wanted.At(row, columns_);
  while (tail > 1 && IsBlank(wanted.At(row, tail - 1)) && LooksSame(wanted.At(row, tail - 1), end)) --tail;
  int changed_in_tail = 0;
  for (int column = tail; column <= columns_; ++column) {
    if (!LooksSame(wanted.At(row, column), Shown(row, column))) ++changed_in_tail;
  }
  const bool erase = tail <= columns_ && CanEraseWith(BackgroundOf(end)) && changed_in_tail > traits_.erase_line;
  const bool guarded = traits_.scrolls_at_last_cell && row == terminal_.rows && columns_ == terminal_.columns;
  const int write_up_to = erase ? tail - 1 : last;
  for (int column = first; column <= write_up_to; ++column) {
    const Cell cell = wanted.At(row, column);
    if (LooksSame(cell, Shown(row, column))) continue;
    // Writing the terminal's bottom-right cell scrolls some terminals.
    const bool last_cell = guarded && column == columns_;
    if (last_cell && !traits_.margins_switch) continue;
    MoveTo(row, column, wanted);
    if (last_cell) Add(DrawStep::Kind::kMarginsOff);
    WriteCell(row, column, cell);
    if (last_cell) Add(DrawStep::Kind::kMarginsOn);
  }
  if (erase) {
    MoveTo(row, tail, wanted);
    SetPenFor(end);
    Add(DrawStep::Kind::kEraseLine);
    for (int column = tail; column <= columns_; ++column) Shown(row, column) = wanted.At(row, column);
  }
}

void FrameDiff::Diff(const ScreenFrame& wanted, std::vector<DrawStep>& steps) {
  steps_ = &steps;
  if (!painted() || wanted.rows() != rows_ || wanted.columns() != columns_) Wipe(wanted);
  // A frame of nothing but blanks of one background is one clear of the screen.
  const Cell front = wanted.At(1, 1);
  bool all_blank = true;
  bool changed = false;
  for (int row = 1; row <= rows_; ++row) {
    for (int column = 1; column <= columns_; ++column) {
      const Cell cell = wanted.At(row, column);
      all_blank = all_blank && IsBlank(cell) && LooksSame(cell, front);
      changed = changed || !LooksSame(cell, Shown(row, column));
    }
  }
  if (all_blank && changed && CanClearWith(BackgroundOf(front))) {
    SetPenFor(front);
    Add(DrawStep::Kind::kClear);
    cursor_row_ = 1;
    cursor_column_ = 1;
    for (int row = 1; row <= rows_; ++row) {
      for (int column = 1; column <= columns_; ++column) Shown(row, column) = wanted.At(row, column);
    }
  }
  for (int row = 1; row <= rows_; ++row) DiffRow(row, wanted);
  MoveTo(wanted.cursor_row(), wanted.cursor_column(), wanted);
  steps_ = nullptr;
}

void FrameDiff::Restore(const ScreenFrame& wanted, std::vector<DrawStep>& steps) {
  if (!painted()) return;  // the screen was never used
  steps_ = &steps;
  if (!(pen_ == Pen{})) Add(DrawStep::Kind::kResetAttributes);
  pen_ = Pen{};
  MoveTo(wanted.cursor_row(), wanted.cursor_column(), wanted);
  Add(DrawStep::Kind::kShowCursor);
  steps_ = nullptr;
}

}  // namespace host
