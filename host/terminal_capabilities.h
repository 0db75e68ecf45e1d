#pragma once

#include <string>
#include <vector>

#include "host/terminfo_padding.h"

namespace host {

// How a terminal takes the characters of code page 437.
enum class CharacterEncoding {
  kUtf8,         // each as its Unicode character in UTF-8
  kCodePage437,  // as the code itself: the PC's own character set
  kLocale,       // as the locale's charset writes it; lines it lacks through the line-drawing set
};

// What a terminal can do. Each string is in terminfo's form (parameters as %p1,
// delays as $<n>), empty where the terminal lacks it.
struct TerminalCapabilities {
  std::string move;              // cup
  std::string column;            // hpa
  std::string right;             // cuf, by a count
  std::string right_one;         // cuf1
  std::string home;              // home
  std::string line_start;        // cr
  std::string down_one;          // cud1
  std::string erase_line;        // el, to the end of the line
  std::string wipe_screen;       // clear, cursor home
  std::string reset_attributes;  // sgr0
  std::string foreground;        // setaf
  std::string background;        // setab
  std::string bold;
  std::string blink;
  std::string hide_cursor;            // civis
  std::string show_cursor;            // cnorm
  std::string auto_margins_off;       // rmam
  std::string auto_margins_on;        // smam
  std::string line_drawing_pairs;     // acsc
  std::string line_drawing_on;        // smacs
  std::string line_drawing_off;       // rmacs
  std::string line_drawing_enable;    // enacs, once before the set is used
  int colours = 0;                    // 0: text only
  bool background_erases = false;     // bce: erasing fills with the current background
  bool scrolls_at_last_cell = false;  // am without xenl
  PaddingRule padding;
  CharacterEncoding encoding = CharacterEncoding::kCodePage437;
  // For kLocale: each code page 437 code as that charset writes it, empty where it has none.
  std::vector<std::string> locale_bytes;
};

// The ANSI sequences every bulletin-board caller's terminal understands: for a
// terminal that terminfo does not know, or no TERM at all.
TerminalCapabilities PlainAnsiCapabilities();

// ANSI-BBS, as a door sends it over a caller's connection without terminfo:
// cursor position, erase to the end of the line, clear, SGR colours 30-37 and
// 40-47 with bold for the bright foregrounds, blink, reset, and code page 437
// bytes on the wire.
TerminalCapabilities AnsiBbsCapabilities();

}  // namespace host
