#pragma once

#include <string>

namespace host {

// What the terminal on a file descriptor can do, from its terminfo entry; an
// empty string is a capability the entry lacks. A terminal that terminfo does
// not know (or no TERM at all) gets the ANSI sequences every bulletin-board
// caller's terminal understands.
struct TerminalCapabilities {
  bool from_terminfo = false;
  std::string move;         // cup
  std::string column;       // hpa
  std::string right;        // cuf, by a count
  std::string right_one;    // cuf1
  std::string home;         // home
  std::string line_start;   // cr
  std::string down_one;     // cud1
  std::string erase_line;   // el, to the end of the line
  std::string wipe_screen;  // clear, cursor home
  std::string reset_attributes;
  std::string foreground;  // setaf
  std::string background;  // setab
  std::string bold;
  std::string blink;
  std::string hide_cursor;
  std::string show_cursor;
  std::string auto_margins_off;
  std::string auto_margins_on;
  int colours = 0;                    // 0: text only
  bool background_erases = false;     // bce: erasing fills with the current background
  bool scrolls_at_last_cell = false;  // am without xenl
};

TerminalCapabilities LoadTerminalCapabilities(int fd);

// Whether the screen can be drawn on the terminal at `fd`: an entry without
// cursor addressing (dumb) cannot.
bool TerminalCanPlaceCursor(int fd);

// A capability with its parameters filled in, as the terminal must receive it:
// tputs turns padding marks ("$<5>") into padding, or into nothing.
std::string Expand(const TerminalCapabilities& caps, const std::string& capability, int first = 0, int second = 0);

}  // namespace host
