#include "host/posix_display.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <term.h>

#include <algorithm>

#include "host/code_page_437.h"
#include "host/posix_locale.h"
#include "host/posix_standard_handles.h"
#include "host/posix_terminal_guard.h"

namespace host {
namespace {

// The PC numbers its colours blue-green-red, terminfo red-green-blue: each PC
// colour goes to the terminal colour of the same name.
constexpr int kTerminalColourOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string StringCapability(const char* name, const char* fallback) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return fallback;
  return value;
}

std::string* padded_target = nullptr;

int AppendToPaddedTarget(int byte) {
  padded_target->push_back(static_cast<char>(byte));
  return byte;
}

}  // namespace

// A capability as the terminal must receive it: tputs turns its padding marks
// ("$<5>") into padding, or into nothing where the terminal needs none.
std::string PosixDisplay::Padded(const std::string& capability) const {
  if (!caps_.from_terminfo) return capability;
  std::string padded;
  padded_target = &padded;
  tputs(capability.c_str(), 1, AppendToPaddedTarget);
  padded_target = nullptr;
  return padded;
}

PosixDisplay::PosixDisplay(int fd) : fd_(fd), utf8_(LocaleIsUtf8()), caps_(LoadCapabilities(fd)) {
  for (std::string* fixed : {&caps_.reset_attributes, &caps_.bold, &caps_.blink, &caps_.hide_cursor, &caps_.show_cursor,
                             &caps_.wipe_screen, &caps_.auto_margins_off, &caps_.auto_margins_on}) {
    *fixed = Padded(*fixed);
  }
  terminal_guard::SetResetSequence(fd_, caps_.reset_attributes + caps_.show_cursor);
  terminal_guard::Install();
}

PosixDisplay::Capabilities PosixDisplay::LoadCapabilities(int fd) {
  Capabilities caps;
  int status = 0;
  // Without a terminfo entry the ANSI sequences every current terminal knows serve.
  const bool known = setupterm(nullptr, fd, &status) == OK;
  caps.from_terminfo = known;
  caps.move = known ? StringCapability("cup", "\033[%i%p1%d;%p2%dH") : "\033[%i%p1%d;%p2%dH";
  caps.reset_attributes = known ? StringCapability("sgr0", "\033[m") : "\033[m";
  caps.foreground = known ? StringCapability("setaf", "\033[3%p1%dm") : "\033[3%p1%dm";
  caps.background = known ? StringCapability("setab", "\033[4%p1%dm") : "\033[4%p1%dm";
  caps.bold = known ? StringCapability("bold", "\033[1m") : "\033[1m";
  caps.blink = known ? StringCapability("blink", "") : "\033[5m";
  caps.hide_cursor = known ? StringCapability("civis", "") : "\033[?25l";
  caps.show_cursor = known ? StringCapability("cnorm", "") : "\033[?25h";
  caps.wipe_screen = known ? StringCapability("clear", "\033[H\033[2J") : "\033[H\033[2J";
  caps.auto_margins_off = known ? StringCapability("rmam", "") : "";
  caps.auto_margins_on = known ? StringCapability("smam", "") : "";
  if (known) {
    caps.colours = tigetnum("colors");
    caps.scrolls_at_last_cell = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  }
  return caps;
}

void PosixDisplay::AppendMove(int row, int column) { out_ += Padded(tiparm(caps_.move.c_str(), row - 1, column - 1)); }

void PosixDisplay::AppendAttribute(std::uint8_t attribute) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  out_ += caps_.reset_attributes;
  if (foreground >= 8 && caps_.colours >= 16) {
    out_ += Padded(tiparm(caps_.foreground.c_str(), kTerminalColourOf[foreground & 7] + 8));
  } else {
    if (foreground >= 8) out_ += caps_.bold;
    out_ += Padded(tiparm(caps_.foreground.c_str(), kTerminalColourOf[foreground & 7]));
  }
  out_ += Padded(tiparm(caps_.background.c_str(), kTerminalColourOf[background]));
  if ((attribute & 0x80) != 0) out_ += caps_.blink;
}

void PosixDisplay::AppendCell(const Cell& cell) {
  if (utf8_) {
    AppendUtf8(out_, CodePage437ToUnicode(cell.code));
  } else {
    // A code page 437 terminal shows the byte itself; control codes would act, not show.
    const bool control = cell.code < 32 || cell.code == 127;
    out_.push_back(control ? ' ' : static_cast<char>(cell.code));
  }
}

void PosixDisplay::Repaint() {
  if (shown_.empty()) return;
  shown_.clear();
  Present(last_);
}

void PosixDisplay::MeasureTerminal() {
  winsize size{};
  const bool known = ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0;
  terminal_rows_ = known ? size.ws_row : DisplayMemory::kRows;
  terminal_columns_ = known ? size.ws_col : DisplayMemory::kColumns;
}

void PosixDisplay::Present(const DisplayMemory& memory) {
  last_ = memory;
  out_.clear();
  if (shown_.empty()) {
    MeasureTerminal();
    // A terminal larger than the text screen shows nothing but the board either.
    out_ += caps_.hide_cursor;
    out_ += caps_.reset_attributes;
    out_ += caps_.wipe_screen;
    shown_.assign(memory.cells.size(), Cell{0, 0xFF});  // matches no real cell
  }
  AppendChangedCells(memory);
  AppendMove(std::min(memory.cursor_row, terminal_rows_), std::min(memory.cursor_column, terminal_columns_));
  WriteAll(fd_, out_);
}

// Only the cells the terminal has room for: a move beyond its edge would land on
// its last row or column and overwrite what stands there.
void PosixDisplay::AppendChangedCells(const DisplayMemory& memory) {
  const int visible_rows = std::min(DisplayMemory::kRows, terminal_rows_);
  const int visible_columns = std::min(DisplayMemory::kColumns, terminal_columns_);
  int at_row = 0;
  int at_column = 0;
  int attribute = -1;
  for (int row = 1; row <= visible_rows; ++row) {
    for (int column = 1; column <= visible_columns; ++column) {
      const auto index = static_cast<std::size_t>((row - 1) * DisplayMemory::kColumns + column - 1);
      const Cell& cell = memory.cells[index];
      if (shown_[index] == cell) continue;
      // Writing the terminal's bottom-right cell scrolls some terminals.
      const bool guard = caps_.scrolls_at_last_cell && row == terminal_rows_ && column == terminal_columns_;
      if (guard && caps_.auto_margins_off.empty()) continue;
      if (row != at_row || column != at_column) AppendMove(row, column);
      if (cell.attribute != attribute) {
        AppendAttribute(cell.attribute);
        attribute = cell.attribute;
      }
      if (guard) out_ += caps_.auto_margins_off;
      AppendCell(cell);
      if (guard) out_ += caps_.auto_margins_on;
      shown_[index] = cell;
      at_row = row;
      at_column = column + 1;
      // After the last column the terminal's cursor position is not to be trusted.
      if (at_column > visible_columns) at_row = 0;
    }
  }
}

void PosixDisplay::Restore(const DisplayMemory& memory) {
  if (shown_.empty()) return;  // the screen was never used
  out_.clear();
  out_ += caps_.reset_attributes;
  AppendMove(std::min(memory.cursor_row, terminal_rows_), std::min(memory.cursor_column, terminal_columns_));
  out_ += caps_.show_cursor;
  WriteAll(fd_, out_);
}

}  // namespace host
