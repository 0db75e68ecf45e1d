#include "host/posix_display.h"

#include <sys/ioctl.h>

#include <algorithm>

#include "host/code_page_437.h"
#include "host/posix_locale.h"
#include "host/posix_terminal_settings.h"

namespace host {
namespace {

// The PC numbers its colours blue-green-red, terminfo red-green-blue: each PC
// colour goes to the terminal colour of the same name.
constexpr int kTerminalColourOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kBlack = 0;
constexpr std::uint8_t kGreyOnBlack = 7;

bool IsBlank(const Cell& cell) { return cell.code == ' '; }
int BackgroundOf(const Cell& cell) { return (cell.attribute >> 4) & 7; }

const std::string& Shortest(const std::string& a, const std::string& b) { return (b.size() < a.size()) ? b : a; }

// The note for a terminal of `columns` x `rows`, at most `columns` long.
std::string TooSmallNote(int columns, int rows) {
  const std::string size = std::to_string(columns) + " x " + std::to_string(rows);
  std::string note = "qtboard needs 80 x 25; this terminal is " + size;
  if (static_cast<int>(note.size()) > columns) note = "qtboard needs 80 x 25; this is " + size;
  if (static_cast<int>(note.size()) > columns) note = "needs 80 x 25, has " + size;
  if (static_cast<int>(note.size()) > columns) note.resize(static_cast<std::size_t>(std::max(columns, 0)));
  return note;
}

}  // namespace

PosixDisplay::PosixDisplay(PosixTerminalOutput& output, TerminalCapabilities caps)
    : output_(output), fd_(output.fd()), utf8_(LocaleIsUtf8()), caps_(std::move(caps)) {
  const auto fixed = [this](const std::string& capability) { return Expand(caps_, capability); };
  reset_attributes_ = fixed(caps_.reset_attributes);
  hide_cursor_ = fixed(caps_.hide_cursor);
  show_cursor_ = fixed(caps_.show_cursor);
  wipe_screen_ = fixed(caps_.wipe_screen);
  erase_line_ = fixed(caps_.erase_line);
  home_ = fixed(caps_.home);
  carriage_return_ = caps_.line_start.empty() ? "\r" : fixed(caps_.line_start);
  down_one_ = fixed(caps_.down_one);
  right_one_ = fixed(caps_.right_one);
  bold_ = fixed(caps_.bold);
  blink_ = fixed(caps_.blink);
  auto_margins_off_ = fixed(caps_.auto_margins_off);
  auto_margins_on_ = fixed(caps_.auto_margins_on);
}

void PosixDisplay::MeasureTerminal() {
  winsize size{};
  const bool known = ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0;
  terminal_rows_ = known ? size.ws_row : DisplayMemory::kRows;
  terminal_columns_ = known ? size.ws_col : DisplayMemory::kColumns;
  // A line feed that the terminal driver sends as CR LF goes to the line start by itself.
  termios settings{};
  newline_starts_line_ = down_one_ == "\n" && GetTerminalSettings(fd_, settings) && (settings.c_oflag & OPOST) != 0 &&
                         (settings.c_oflag & ONLCR) != 0;
  too_small_ = terminal_rows_ < DisplayMemory::kRows || terminal_columns_ < DisplayMemory::kColumns;
  grid_columns_ = std::min(DisplayMemory::kColumns, terminal_columns_);
  grid_rows_ = too_small_ ? terminal_rows_ : DisplayMemory::kRows;
}

// The memory as this terminal shows it: the part that fits, and the note on the
// last row when the terminal is too small.
std::vector<Cell> PosixDisplay::Frame(const DisplayMemory& memory) const {
  std::vector<Cell> frame(static_cast<std::size_t>(grid_rows_ * grid_columns_), Cell{' ', kGreyOnBlack});
  const int board_rows = std::min(grid_rows_ - (too_small_ ? 1 : 0), DisplayMemory::kRows);
  for (int row = 1; row <= board_rows; ++row) {
    for (int column = 1; column <= grid_columns_; ++column) frame[Index(row, column)] = memory.At(row, column);
  }
  if (too_small_) {
    const std::string note = TooSmallNote(grid_columns_, terminal_rows_);
    for (std::size_t i = 0; i < note.size(); ++i) {
      frame[Index(grid_rows_, static_cast<int>(i) + 1)].code = static_cast<std::uint8_t>(note[i]);
    }
  }
  return frame;
}

PosixDisplay::Pen PosixDisplay::PenOf(std::uint8_t attribute) const {
  Pen pen;
  if (caps_.colours == 0) return pen;
  const int foreground = attribute & 0x0F;
  pen.background = kTerminalColourOf[(attribute >> 4) & 7];
  if (caps_.colours >= 16) {
    pen.foreground = kTerminalColourOf[foreground & 7] + (foreground & 8);
  } else {
    pen.foreground = kTerminalColourOf[foreground & 7];
    pen.bold = foreground >= 8 && !bold_.empty();
  }
  pen.blink = (attribute & 0x80) != 0 && !blink_.empty();
  return pen;
}

// A blank shows only its background; a terminal without colours shows only text.
bool PosixDisplay::LooksSame(const Cell& a, const Cell& b) const {
  if (a.code != b.code) return false;
  if (caps_.colours == 0) return true;
  if (IsBlank(a)) return BackgroundOf(a) == BackgroundOf(b);
  return a.attribute == b.attribute;
}

bool PosixDisplay::PenShows(const Cell& cell) const {
  if (caps_.colours == 0) return true;
  const Pen wanted = PenOf(cell.attribute);
  if (IsBlank(cell)) return pen_.background == wanted.background;
  return pen_ == wanted;
}

// Without bce the terminal erases to its default background, taken for black.
bool PosixDisplay::CanEraseWith(int background) const {
  if (erase_line_.empty()) return false;
  return caps_.colours == 0 || caps_.background_erases || background == kBlack;
}

void PosixDisplay::AppendPen(const Pen& wanted) {
  if (caps_.colours == 0 || pen_ == wanted) return;
  // Bold and blink go off only with everything else.
  if ((pen_.bold && !wanted.bold) || (pen_.blink && !wanted.blink)) {
    out_ += reset_attributes_;
    pen_ = Pen{};
  }
  if (pen_.foreground != wanted.foreground) out_ += Expand(caps_, caps_.foreground, wanted.foreground);
  if (pen_.background != wanted.background) out_ += Expand(caps_, caps_.background, wanted.background);
  if (wanted.bold && !pen_.bold) out_ += bold_;
  if (wanted.blink && !pen_.blink) out_ += blink_;
  pen_ = wanted;
}

void PosixDisplay::AppendPenFor(const Cell& cell) {
  if (PenShows(cell)) return;
  Pen wanted = PenOf(cell.attribute);
  if (IsBlank(cell)) {
    // Only the background of a blank shows: keep the rest of the pen.
    const int background = wanted.background;
    wanted = pen_;
    wanted.background = background;
  }
  AppendPen(wanted);
}

void PosixDisplay::AppendCell(std::string& out, const Cell& cell) const {
  if (utf8_) {
    AppendUtf8(out, CodePage437ToUnicode(cell.code));
  } else {
    // A code page 437 terminal shows the byte itself; control codes would act, not show.
    const bool control = cell.code < 32 || cell.code == 127;
    out.push_back(control ? ' ' : static_cast<char>(cell.code));
  }
}

void PosixDisplay::AppendCellAt(int row, int column, const Cell& cell) {
  AppendPenFor(cell);
  AppendCell(out_, cell);
  Shown(row, column) = cell;
  cursor_column_ = column + 1;
  // After the terminal's last column its cursor position is not to be trusted.
  if (cursor_column_ > terminal_columns_) cursor_row_ = 0;
}

// The cells from `from` to `to` of `row` written again with the current pen, or
// nothing when the pen would show one of them wrong.
std::string PosixDisplay::Rewritten(int row, int from, int to, const std::vector<Cell>& frame) const {
  std::string bytes;
  for (int column = from; column <= to; ++column) {
    const Cell& cell = frame[Index(row, column)];
    if (!PenShows(cell) || !LooksSame(cell, shown_[Index(row, column)])) return {};
    AppendCell(bytes, cell);
  }
  return bytes;
}

// The cheapest way the entry offers to `row`, `column`: an absolute move, or from
// where the cursor stands a column move, a move right, or the cells in between
// written again.
void PosixDisplay::AppendMove(int row, int column, const std::vector<Cell>& frame) {
  if (cursor_row_ == row && cursor_column_ == column) return;
  std::string best = Expand(caps_, caps_.move, row - 1, column - 1);
  if (row == 1 && column == 1 && !home_.empty()) best = Shortest(best, home_);
  // From column `from` of this row, to `column`.
  const auto along_row = [&](int from, std::string prefix) {
    if (from == column) return prefix;
    if (from > column) return std::string();
    std::string way;
    if (!caps_.right.empty()) way = Expand(caps_, caps_.right, column - from);
    if (column - from == 1 && !right_one_.empty()) way = way.empty() ? right_one_ : Shortest(way, right_one_);
    const std::string again = Rewritten(row, from, column - 1, frame);
    if (!again.empty()) way = way.empty() ? again : Shortest(way, again);
    if (way.empty()) return std::string();
    return prefix + way;
  };
  const auto consider = [&](const std::string& way) {
    if (!way.empty() && way.size() < best.size()) best = way;
  };
  if (cursor_row_ == row) {
    consider(along_row(cursor_column_, ""));
    if (!caps_.column.empty()) consider(Expand(caps_, caps_.column, column - 1));
  }
  if (cursor_row_ == row || (cursor_row_ != 0 && cursor_row_ + 1 == row && !down_one_.empty())) {
    // A move down may be a bare line feed: only after a carriage return is its column certain.
    const std::string to_line_start = cursor_row_ == row     ? carriage_return_
                                      : newline_starts_line_ ? down_one_
                                                             : carriage_return_ + down_one_;
    consider(column == 1 ? to_line_start : along_row(1, to_line_start));
  }
  out_ += best;
  cursor_row_ = row;
  cursor_column_ = column;
}

void PosixDisplay::AppendWipe() {
  out_ += hide_cursor_;
  out_ += reset_attributes_;
  pen_ = Pen{};
  if (caps_.colours > 0 && caps_.background_erases) AppendPen(Pen{-1, kBlack, false, false});
  out_ += wipe_screen_;
  cursor_row_ = 1;
  cursor_column_ = 1;
  shown_.assign(static_cast<std::size_t>(grid_rows_ * grid_columns_), Cell{' ', kGreyOnBlack});
}

void PosixDisplay::AppendRow(int row, const std::vector<Cell>& frame) {
  int first = 0;
  int last = 0;
  for (int column = 1; column <= grid_columns_; ++column) {
    if (LooksSame(frame[Index(row, column)], shown_[Index(row, column)])) continue;
    if (first == 0) first = column;
    last = column;
  }
  if (first == 0) return;
  // The row's trailing blanks of one background, erased at once where it pays.
  int tail = grid_columns_ + 1;
  const Cell& end = frame[Index(row, grid_columns_)];
  while (tail > 1 && IsBlank(frame[Index(row, tail - 1)]) && LooksSame(frame[Index(row, tail - 1)], end)) --tail;
  int changed_in_tail = 0;
  for (int column = tail; column <= grid_columns_; ++column) {
    if (!LooksSame(frame[Index(row, column)], shown_[Index(row, column)])) ++changed_in_tail;
  }
  const bool erase = tail <= grid_columns_ && CanEraseWith(BackgroundOf(end)) &&
                     changed_in_tail > static_cast<int>(erase_line_.size());
  const bool guarded = caps_.scrolls_at_last_cell && row == terminal_rows_ && grid_columns_ == terminal_columns_;
  const int write_up_to = erase ? tail - 1 : last;
  for (int column = first; column <= write_up_to; ++column) {
    const Cell& cell = frame[Index(row, column)];
    if (LooksSame(cell, Shown(row, column))) continue;
    // Writing the terminal's bottom-right cell scrolls some terminals.
    const bool last_cell = guarded && column == grid_columns_;
    if (last_cell && auto_margins_off_.empty()) continue;
    AppendMove(row, column, frame);
    if (last_cell) out_ += auto_margins_off_;
    AppendCellAt(row, column, cell);
    if (last_cell) out_ += auto_margins_on_;
  }
  if (erase) {
    AppendMove(row, tail, frame);
    AppendPenFor(end);
    out_ += erase_line_;
    for (int column = tail; column <= grid_columns_; ++column) Shown(row, column) = frame[Index(row, column)];
  }
}

void PosixDisplay::Present(const DisplayMemory& memory) {
  last_ = memory;
  out_.clear();
  if (shown_.empty()) {
    MeasureTerminal();
    AppendWipe();
  }
  const std::vector<Cell> frame = Frame(memory);
  // A frame of nothing but blanks of one background is one wipe of the screen.
  const bool all_blank = std::all_of(frame.begin(), frame.end(),
                                     [&](const Cell& cell) { return IsBlank(cell) && LooksSame(cell, frame.front()); });
  const auto changed = std::count_if(frame.begin(), frame.end(), [&, i = std::size_t{0}](const Cell& cell) mutable {
    return !LooksSame(cell, shown_[i++]);
  });
  if (all_blank && changed > 0 && CanEraseWith(BackgroundOf(frame.front())) && !wipe_screen_.empty()) {
    AppendPenFor(frame.front());
    out_ += wipe_screen_;
    cursor_row_ = 1;
    cursor_column_ = 1;
    shown_ = frame;
  }
  for (int row = 1; row <= grid_rows_; ++row) AppendRow(row, frame);
  AppendMove(std::min(memory.cursor_row, grid_rows_), std::min(memory.cursor_column, grid_columns_), frame);
  output_.Write(out_);
}

void PosixDisplay::Repaint() {
  if (shown_.empty()) return;
  shown_.clear();
  Present(last_);
}

void PosixDisplay::Restore(const DisplayMemory& memory) {
  if (shown_.empty()) return;  // the screen was never used
  out_.clear();
  if (!(pen_ == Pen{})) out_ += reset_attributes_;
  pen_ = Pen{};
  AppendMove(std::min(memory.cursor_row, grid_rows_), std::min(memory.cursor_column, grid_columns_), Frame(memory));
  out_ += show_cursor_;
  output_.Write(out_);
}

}  // namespace host
