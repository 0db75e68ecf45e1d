#pragma once

#include <string>
#include <string_view>

namespace host {

// When terminfo wants the delays a string asks for ("$<5>", "$<2*/>") sent as
// padding characters, and which.
struct PaddingRule {
  bool xon = false;               // xon: the terminal holds the line itself
  int padding_speed = -1;         // pb: padding only from this line speed up; -1 where the entry has none
  int line_speed = 0;             // the line's speed in bits per second; 0 when not known
  char pad_character = '\0';      // pad
  bool no_pad_character = false;  // npc: delays cannot be sent as characters
};

// `expanded` (parameters already filled in) as the terminal must receive it: a
// mandatory delay ("/") always, any other only without xon and at or above pb,
// each as padding characters for its milliseconds at the line speed; the marks
// themselves never.
std::string ApplyPadding(std::string_view expanded, const PaddingRule& rule);

}  // namespace host
