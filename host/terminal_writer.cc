/*
 * Every capability becomes finished bytes before anything is drawn, so drawing is only a matter of
 * looking strings up and joining them. The constructor fills the plain strings, then the glyphs,
 * then the costs in traits_, and last the cursor moves, and each stage relies on those before it.
 * The diff reads the costs to choose its way, and Append turns the steps it chose into bytes. An
 * ability the terminal lacks is an empty string throughout: it is priced kNoWay and adds nothing
 * when appended.
 */
#include "host/terminal_writer.h"

#include "host/code_page_437.h"
#include "host/line_drawing.h"
#include "host/terminfo_parameters.h"

namespace host {
namespace {

// The cost is the count of bytes sent, padding included. A missing capability must not be priced
// 0, or it would look like the cheapest way of all.
int Cost(const std::string& bytes) { return bytes.empty() ? kNoWay : static_cast<int>(bytes.size()); }

}  // namespace

// padding_ is set in the initializer list because each call of Filled in the body reads it.
TerminalWriter::TerminalWriter(const TerminalCapabilities& caps) : move_form_(caps.move), padding_(caps.padding) {
  hide_cursor_ = Filled(caps.hide_cursor);
  show_cursor_ = Filled(caps.show_cursor);
  reset_attributes_ = Filled(caps.reset_attributes);
  bold_ = Filled(caps.bold);
  blink_ = Filled(caps.blink);
  clear_ = Filled(caps.wipe_screen);
  erase_line_ = Filled(caps.erase_line);
  margins_off_ = Filled(caps.auto_margins_off);
  margins_on_ = Filled(caps.auto_margins_on);
  home_ = Filled(caps.home);
  // A carriage return stands in where the entry names no string for the start of the line, so this
  // way is there on every terminal.
  line_start_ = caps.line_start.empty() ? "\r" : Filled(caps.line_start);
  down_one_ = Filled(caps.down_one);
  right_one_ = Filled(caps.right_one);
  // A terminal of 256 colours gets 16 entries and one of 8 gets 8. With a count of 0 or less the
  // loop never runs, and all entries stay empty.
  const int colours = caps.colours >= 16 ? 16 : 8;
  for (int colour = 0; colour < colours && caps.colours > 0; ++colour) {
    foreground_[static_cast<std::size_t>(colour)] = Filled(caps.foreground, colour);
    background_[static_cast<std::size_t>(colour)] = Filled(caps.background, colour);
  }
  // Both tables are indexed from 1, but a column is sent counted from 0 and a distance as it is:
  // column_[5] is filled with 4, right_[5] with 5. Entry 0 stays empty in both.
  for (int n = 1; n <= DisplayMemory::kColumns; ++n) {
    column_[static_cast<std::size_t>(n)] = Filled(caps.column, n - 1);
    right_[static_cast<std::size_t>(n)] = Filled(caps.right, n);
  }
  SetUpGlyphs(caps);
  SetUpTraits(caps);
  CoverRows(DisplayMemory::kRows);
  // Joined ahead of need, since building a string may allocate memory, which a signal handler must
  // not do.
  screen_reset_ = reset_attributes_ + show_cursor_ + margins_on_;
}

// Parameters go in before padding, because ApplyPadding takes text that is already expanded. An
// empty capability stays empty, which is how the rest of the class knows that it is missing.
std::string TerminalWriter::Filled(const std::string& capability, int first, int second) const {
  if (capability.empty()) return {};
  return ApplyPadding(ExpandParameters(capability, first, second), padding_);
}

void TerminalWriter::SetUpGlyphs(const TerminalCapabilities& caps) {
  // Without a string to switch sets, the characters from the pairs are sent directly and no glyph
  // is marked as alternate.
  const bool shifts = !caps.line_drawing_on.empty();
  bool uses_alternate = false;
  for (int code = 0; code < 256; ++code) {
    Glyph& glyph = glyphs_[static_cast<std::size_t>(code)];
    const char32_t character = CodePage437ToUnicode(static_cast<std::uint8_t>(code));
    switch (caps.encoding) {
      case CharacterEncoding::kUtf8:
        AppendUtf8(glyph.bytes, character);
        break;
      case CharacterEncoding::kCodePage437: {
        // A code page 437 terminal shows the byte itself; control codes would act, not show.
        const bool control = code < 32 || code == 127;
        // The space keeps the cell filled: code 7 sent as it is would sound the bell and leave the
        // cursor where it was.
        glyph.bytes.push_back(control ? ' ' : static_cast<char>(code));
        break;
      }
      case CharacterEncoding::kLocale: {
        const auto at = static_cast<std::size_t>(code);
        if (at < caps.locale_bytes.size() && !caps.locale_bytes[at].empty()) {
          glyph.bytes = caps.locale_bytes[at];
          break;
        }
        const std::optional<char> letter = LineDrawingLetter(character);
        const std::optional<char> alternate =
            letter ? AlternateCharacter(caps.line_drawing_pairs, *letter) : std::nullopt;
        if (alternate) {
          glyph.bytes.push_back(*alternate);
          glyph.alternate = shifts;
          uses_alternate = uses_alternate || shifts;
        } else {
          glyph.bytes.push_back(letter ? LineDrawingStandIn(*letter) : '?');
        }
        break;
      }
    }
  }
  // hide_cursor_ must already hold its own string here, since the enabling string is added to its
  // end; filling it later would lose that. Where no glyph needs the set, none of its strings are
  // sent.
  if (uses_alternate) {
    alternate_on_ = Filled(caps.line_drawing_on);
    alternate_off_ = Filled(caps.line_drawing_off);
    // The set is made ready once, when the screen is taken over.
    hide_cursor_ += Filled(caps.line_drawing_enable);
  }
}

void TerminalWriter::SetUpTraits(const TerminalCapabilities& caps) {
  traits_.colours = caps.colours;
  traits_.bold = !bold_.empty();
  traits_.blink = !blink_.empty();
  traits_.background_erases = caps.background_erases;
  traits_.scrolls_at_last_cell = caps.scrolls_at_last_cell;
  traits_.margins_switch = !margins_off_.empty();
  // The driver may send a bare line feed as CR LF, which also changes the column, so the diff has
  // to know when moving down is exactly that byte.
  traits_.down_is_line_feed = down_one_ == "\n";
  traits_.clear = Cost(clear_);
  traits_.erase_line = Cost(erase_line_);
  traits_.home = Cost(home_);
  traits_.line_start = Cost(line_start_);
  traits_.down_one = Cost(down_one_);
  traits_.right_one = Cost(right_one_);
  for (std::size_t n = 1; n < column_.size(); ++n) {
    traits_.column[n] = Cost(column_[n]);
    traits_.right[n] = Cost(right_[n]);
  }
  for (std::size_t code = 0; code < glyphs_.size(); ++code) {
    // A line-drawing character cannot be written again on the way: the set would have to be switched.
    traits_.glyph[code] = glyphs_[code].alternate ? kNoWay : Cost(glyphs_[code].bytes);
  }
}

// Only rows not yet covered are added: with 25 rows ready, a call for 30 appends rows 26 to 30,
// and a call for 20 does nothing. move_ and traits_.move grow together, so one index serves both.
void TerminalWriter::CoverRows(int rows) {
  const int covered = static_cast<int>(move_.size()) / DisplayMemory::kColumns;
  for (int row = covered + 1; row <= rows; ++row) {
    for (int column = 1; column <= DisplayMemory::kColumns; ++column) {
      move_.push_back(Filled(move_form_, row - 1, column - 1));
      traits_.move.push_back(Cost(move_.back()));
    }
  }
  traits_.move_columns = DisplayMemory::kColumns;
}

// The text starts and ends in the normal set, so other steps never find the line-drawing set on.
// Switches are sent only where the set changes: a run of ten line characters costs one switch on
// and one off.
void TerminalWriter::AppendText(const std::string& codes, std::string& out) const {
  bool alternate = false;
  for (const char code : codes) {
    // Where char is signed, codes from 128 up would be negative indexes without this cast.
    const Glyph& glyph = glyphs_[static_cast<unsigned char>(code)];
    if (glyph.alternate != alternate) {
      out += glyph.alternate ? alternate_on_ : alternate_off_;
      alternate = glyph.alternate;
    }
    out += glyph.bytes;
  }
  if (alternate) out += alternate_off_;
}

// A step whose number falls outside its table appends nothing.
void TerminalWriter::Append(const std::vector<DrawStep>& steps, std::string& out) const {
  const auto colour = [](const std::array<std::string, 16>& strings, int number) -> const std::string& {
    static const std::string none;
    return number >= 0 && number < 16 ? strings[static_cast<std::size_t>(number)] : none;
  };
  const auto counted = [](const auto& strings, int n) -> const std::string& {
    static const std::string none;
    return n > 0 && static_cast<std::size_t>(n) < strings.size() ? strings[static_cast<std::size_t>(n)] : none;
  };
  using Kind = DrawStep::Kind;
  for (const DrawStep& step : steps) {
    switch (step.kind) {
      case Kind::kHideCursor:
        out += hide_cursor_;
        break;
      case Kind::kShowCursor:
        out += show_cursor_;
        break;
      case Kind::kResetAttributes:
        out += reset_attributes_;
        break;
      case Kind::kForeground:
        out += colour(foreground_, step.first);
        break;
      case Kind::kBackground:
        out += colour(background_, step.first);
        break;
      case Kind::kBold:
        out += bold_;
        break;
      case Kind::kBlink:
        out += blink_;
        break;
      case Kind::kClear:
        out += clear_;
        break;
      case Kind::kEraseLine:
        out += erase_line_;
        break;
      case Kind::kMarginsOff:
        out += margins_off_;
        break;
      case Kind::kMarginsOn:
        out += margins_on_;
        break;
      case Kind::kMove: {
        // Row 2, column 3 gives 1 * 80 + 3 - 1 = 82. The column needs its own check below: row 1,
        // column 81 would give 80, a valid index but that of row 2, column 1. A row or column
        // below 1 is also turned away before the index is used.
        const auto at = static_cast<std::size_t>((step.first - 1) * DisplayMemory::kColumns + step.second - 1);
        if (step.first >= 1 && step.second >= 1 && step.second <= DisplayMemory::kColumns && at < move_.size()) {
          out += move_[at];
        }
        break;
      }
      case Kind::kHome:
        out += home_;
        break;
      case Kind::kColumn:
        out += counted(column_, step.first);
        break;
      case Kind::kRight:
        out += counted(right_, step.first);
        break;
      case Kind::kRightOne:
        out += right_one_;
        break;
      case Kind::kLineStart:
        out += line_start_;
        break;
      case Kind::kDown:
        out += down_one_;
        break;
      case Kind::kText:
        AppendText(step.text, out);
        break;
    }
  }
}

}  // namespace host
