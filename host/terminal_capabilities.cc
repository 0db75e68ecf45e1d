#include "host/terminal_capabilities.h"

namespace host {

TerminalCapabilities PlainAnsiCapabilities() {
  TerminalCapabilities caps;
  caps.move = "\033[%i%p1%d;%p2%dH";
  caps.right = "\033[%p1%dC";
  caps.right_one = "\033[C";
  caps.home = "\033[H";
  caps.line_start = "\r";
  caps.erase_line = "\033[K";
  caps.wipe_screen = "\033[H\033[2J";
  caps.reset_attributes = "\033[m";
  caps.foreground = "\033[3%p1%dm";
  caps.background = "\033[4%p1%dm";
  caps.bold = "\033[1m";
  caps.blink = "\033[5m";
  caps.hide_cursor = "\033[?25l";
  caps.show_cursor = "\033[?25h";
  caps.colours = 8;
  caps.background_erases = true;
  return caps;
}

TerminalCapabilities AnsiBbsCapabilities() {
  TerminalCapabilities caps = PlainAnsiCapabilities();
  // ANSI.SYS homes the cursor on a clear and VT terminals do not: the move says it.
  caps.wipe_screen = "\033[2J\033[H";
  caps.reset_attributes = "\033[0m";
  // A PC screen has no cursor to hide.
  caps.hide_cursor.clear();
  caps.show_cursor.clear();
  // The PC's screen scrolls when its last cell is written, and has no way to stop it.
  caps.scrolls_at_last_cell = true;
  caps.encoding = CharacterEncoding::kCodePage437;
  return caps;
}

}  // namespace host
