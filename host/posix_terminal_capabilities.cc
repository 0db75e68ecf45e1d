#include "host/posix_terminal_capabilities.h"

#include <curses.h>
#include <term.h>

namespace host {
namespace {

bool SetUpTerminal(int fd) {
  // Every call reads the entry afresh and makes it the current one; the one it
  // replaces would otherwise stay allocated for good.
  if (cur_term != nullptr) del_curterm(cur_term);
  int status = 0;
  return setupterm(nullptr, fd, &status) == OK;
}

std::string StringCapability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

bool Flag(const char* name) { return tigetflag(name) > 0; }

TerminalCapabilities AnsiCapabilities() {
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

TerminalCapabilities TerminfoCapabilities() {
  TerminalCapabilities caps;
  caps.from_terminfo = true;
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
  const int colours = tigetnum("colors");
  const bool coloured = colours >= 8 && !caps.foreground.empty() && !caps.background.empty();
  caps.colours = coloured ? colours : 0;
  caps.background_erases = Flag("bce");
  caps.scrolls_at_last_cell = Flag("am") && !Flag("xenl");
  return caps;
}

std::string* padded_target = nullptr;

int AppendToPaddedTarget(int byte) {
  padded_target->push_back(static_cast<char>(byte));
  return byte;
}

}  // namespace

TerminalCapabilities LoadTerminalCapabilities(int fd) {
  return SetUpTerminal(fd) ? TerminfoCapabilities() : AnsiCapabilities();
}

bool TerminalCanPlaceCursor(int fd) { return !SetUpTerminal(fd) || !StringCapability("cup").empty(); }

std::string Expand(const TerminalCapabilities& caps, const std::string& capability, int first, int second) {
  if (capability.empty()) return {};
  const bool has_parameters = capability.find('%') != std::string::npos;
  const char* filled = has_parameters ? tiparm(capability.c_str(), first, second) : capability.c_str();
  if (filled == nullptr) return {};
  if (!caps.from_terminfo) return filled;
  std::string padded;
  padded_target = &padded;
  tputs(filled, 1, AppendToPaddedTarget);
  padded_target = nullptr;
  return padded;
}

}  // namespace host
