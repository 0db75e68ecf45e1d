/*
 * Describes an output terminal from its terminfo entry. The entry must be made current before
 * anything is looked up, since the lookups take no terminal and read whichever entry is current;
 * when that fails, a plain ANSI set stands in. Either way the locale decides the encoding, and the
 * code page 437 table is filled in for kLocale alone.
 */
#include "host/posix_terminal_capabilities.h"

#include <curses.h>
#include <term.h>
#include <termios.h>

#include "host/posix_locale.h"
#include "host/posix_terminal_settings.h"

namespace host {
namespace {

bool SetUpTerminal(int fd) {
  // Every call reads the entry afresh and makes it the current one; the one it
  // replaces would otherwise stay allocated for good.
  if (cur_term != nullptr) del_curterm(cur_term);
  // Given a status pointer, setupterm returns its failure; with null it would print a message and
  // exit the program.
  int status = 0;
  return setupterm(nullptr, fd, &status) == OK;
}

std::string StringCapability(const char* name) {
  // tigetstr answers null for a capability the entry lacks and -1 for a name that is no string
  // capability. Both become an empty string, so a caller need only test for empty.
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

// A name that is no flag gives -1, which must not count as set.
bool Flag(const char* name) { return tigetflag(name) > 0; }

int LineSpeed(int fd) {
  termios settings{};
  if (!GetTerminalSettings(fd, settings)) return 0;
  // The B constants are codes that need not equal the speed they name, hence the table. A speed
  // not listed counts as 0, like settings that cannot be read.
  switch (cfgetospeed(&settings)) {
    case B50:
      return 50;
    case B75:
      return 75;
    case B110:
      return 110;
    case B134:
      return 134;
    case B150:
      return 150;
    case B200:
      return 200;
    case B300:
      return 300;
    case B600:
      return 600;
    case B1200:
      return 1200;
    case B1800:
      return 1800;
    case B2400:
      return 2400;
    case B4800:
      return 4800;
    case B9600:
      return 9600;
    case B19200:
      return 19200;
    case B38400:
      return 38400;
    case B57600:
      return 57600;
    case B115200:
      return 115200;
    case B230400:
      return 230400;
    default:
      return 0;
  }
}

TerminalCapabilities TerminfoCapabilities(int fd) {
  TerminalCapabilities caps;
  caps.move = StringCapability("cup");
  caps.column = StringCapability("hpa");
  caps.right = StringCapability("cuf");
  caps.right_one = StringCapability("cuf1");
  caps.home = StringCapability("home");
  caps.line_start = StringCapability("cr");
  caps.down_one = StringCapability("cud1");
  caps.erase_line = StringCapability("el");
  caps.wipe_screen = StringCapability("clear");
  caps.reset_attributes = StringCapability("sgr0");
  caps.foreground = StringCapability("setaf");
  caps.background = StringCapability("setab");
  caps.bold = StringCapability("bold");
  caps.blink = StringCapability("blink");
  caps.hide_cursor = StringCapability("civis");
  caps.show_cursor = StringCapability("cnorm");
  caps.auto_margins_off = StringCapability("rmam");
  caps.auto_margins_on = StringCapability("smam");
  caps.line_drawing_pairs = StringCapability("acsc");
  caps.line_drawing_on = StringCapability("smacs");
  caps.line_drawing_off = StringCapability("rmacs");
  caps.line_drawing_enable = StringCapability("enacs");
  const int colours = tigetnum("colors");
  // An absent number comes back negative and so fails the test. An entry with 256 colours and both
  // setting strings keeps 256; the same entry without `setab` gets 0.
  const bool coloured = colours >= 8 && !caps.foreground.empty() && !caps.background.empty();
  caps.colours = coloured ? colours : 0;
  caps.background_erases = Flag("bce");
  // With `xenl` the cursor holds at the margin until the next character, so filling the last cell
  // does not scroll; `am` alone wraps at once.
  caps.scrolls_at_last_cell = Flag("am") && !Flag("xenl");
  caps.padding.xon = Flag("xon");
  caps.padding.padding_speed = tigetnum("pb");
  caps.padding.line_speed = LineSpeed(fd);
  const std::string pad = StringCapability("pad");
  caps.padding.pad_character = pad.empty() ? '\0' : pad.front();
  caps.padding.no_pad_character = Flag("npc");
  return caps;
}

}  // namespace

TerminalCapabilities LoadTerminalCapabilities(int fd) {
  TerminalCapabilities caps = SetUpTerminal(fd) ? TerminfoCapabilities(fd) : PlainAnsiCapabilities();
  caps.encoding = LocaleEncoding();
  if (caps.encoding == CharacterEncoding::kLocale) caps.locale_bytes = CodePage437InLocale();
  return caps;
}

}  // namespace host
