// The frame diff on plain data: what a terminal shows, what it should show, and
// the steps between, for terminals given in code.
#include "host/frame_diff.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "host/screen_frame.h"
#include "host/terminal_capabilities.h"
#include "host/terminal_writer.h"

namespace {

using host::Cell;
using host::DisplayMemory;
using host::DrawStep;
using host::TerminalCapabilities;
using host::TerminalGeometry;

// An xterm as its entry has it: 16 colours, bce, every kind of move.
TerminalCapabilities Xterm() {
  // A field left unset marks a step the terminal cannot do, which is how the text-only terminal
  // below comes to have no erase and no colours.
  TerminalCapabilities caps;
  // `%i` adds one to both parameters, so row and column go in counted from zero: the step to 25,80
  // is expanded with 24 and 79 to give "ESC[25;80H".
  caps.move = "\033[%i%p1%d;%p2%dH";
  caps.column = "\033[%i%p1%dG";
  // A distance and not a position, so there is no `%i`: 12 goes out as 12.
  caps.right = "\033[%p1%dC";
  caps.right_one = "\033[C";
  caps.home = "\033[H";
  caps.line_start = "\r";
  caps.down_one = "\n";
  caps.erase_line = "\033[K";
  caps.wipe_screen = "\033[H\033[2J";
  caps.reset_attributes = "\033(B\033[m";
  // Three ranges have three forms: colour 3 gives 33, colour 12 gives 9 followed by 12 - 8, so 94,
  // and colour 200 gives 38;5;200. The background string has the same shape with 4, 10 and 48.
  caps.foreground = "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  caps.background = "\033[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  caps.bold = "\033[1m";
  caps.blink = "\033[5m";
  caps.hide_cursor = "\033[?25l";
  caps.show_cursor = "\033[?12l\033[?25h";
  caps.auto_margins_off = "\033[?7l";
  caps.auto_margins_on = "\033[?7h";
  caps.colours = 256;
  // An erase then fills with the background colour in force, so one erase can make a whole row of
  // coloured blanks.
  caps.background_erases = true;
  caps.encoding = host::CharacterEncoding::kUtf8;
  return caps;
}

// Differs from Xterm() in one flag only, so a different list of steps for the same frame comes
// from that flag.
TerminalCapabilities XtermWithoutBce() {
  TerminalCapabilities caps = Xterm();
  caps.background_erases = false;
  return caps;
}

// The last cell scrolls the screen, with or without a way to keep it from doing so.
TerminalCapabilities ScrollingXterm() {
  TerminalCapabilities caps = Xterm();
  caps.scrolls_at_last_cell = true;
  return caps;
}

// With both margin strings empty there is no step that could hold the screen still while the last
// cell is written, so the diff has to leave that cell out.
TerminalCapabilities ScrollingXtermWithoutMarginsOff() {
  TerminalCapabilities caps = ScrollingXterm();
  caps.auto_margins_off.clear();
  caps.auto_margins_on.clear();
  return caps;
}

// An old terminal of text only, with a clear but no erase to the end of the line.
TerminalCapabilities TextOnlyWithoutErase() {
  TerminalCapabilities caps;
  // Each parameter is raised by the code of a blank, 32, and sent as one byte, with no decimal
  // digits: a parameter of 9 goes out as ")", code 41.
  caps.move = "\033=%p1%' '%+%c%p2%' '%+%c";
  caps.line_start = "\r";
  caps.down_one = "\n";
  caps.wipe_screen = "\032";
  return caps;
}

// Turns steps into one line of text, so that a case can state its expected steps as a string and a
// failure shows both lists readably. Most words are terminfo's names for the capability; numbers
// follow where the step carries them.
std::string Describe(const std::vector<DrawStep>& steps) {
  using Kind = DrawStep::Kind;
  std::string out;
  for (const DrawStep& step : steps) {
    // The separator goes between steps only, so an empty list gives an empty string, which is what
    // the cases that expect nothing to be sent compare with.
    if (!out.empty()) out += " | ";
    const std::string first = std::to_string(step.first);
    switch (step.kind) {
      case Kind::kHideCursor:
        out += "civis";
        break;
      case Kind::kShowCursor:
        out += "cnorm";
        break;
      case Kind::kResetAttributes:
        out += "sgr0";
        break;
      case Kind::kForeground:
        out += "fg " + first;
        break;
      case Kind::kBackground:
        out += "bg " + first;
        break;
      case Kind::kBold:
        out += "bold";
        break;
      case Kind::kBlink:
        out += "blink";
        break;
      case Kind::kClear:
        out += "clear";
        break;
      case Kind::kEraseLine:
        out += "el";
        break;
      case Kind::kMarginsOff:
        out += "rmam";
        break;
      case Kind::kMarginsOn:
        out += "smam";
        break;
      case Kind::kMove:
        // Row first, then column, both counted from 1 as in DisplayMemory.
        out += "cup " + first + "," + std::to_string(step.second);
        break;
      case Kind::kHome:
        out += "home";
        break;
      case Kind::kColumn:
        out += "hpa " + first;
        break;
      case Kind::kRight:
        out += "cuf " + first;
        break;
      case Kind::kRightOne:
        out += "cuf1";
        break;
      case Kind::kLineStart:
        out += "cr";
        break;
      case Kind::kDown:
        out += "lf";
        break;
      case Kind::kText:
        // The quotes make leading and trailing blanks visible; without them a text step of three
        // blanks could not be told from the separators around it.
        out += "'" + step.text + "'";
        break;
    }
  }
  return out;
}

// Writes one cell for each byte, all with the same attribute. Nothing wraps, so the text must end
// by the last column: "ABCD" at column 77 just fits, its D in column 80.
void Put(DisplayMemory& memory, int row, int column, const std::string& text, std::uint8_t attribute) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The cast keeps a byte above 0x7F as its code, 0xC4 as 196, where a signed char would be
    // negative.
    memory.At(row, column + static_cast<int>(i)) = Cell{static_cast<std::uint8_t>(text[i]), attribute};
  }
}

// Columns count from 1 up to and including kColumns.
void FillRow(DisplayMemory& memory, int row, Cell cell) {
  for (int column = 1; column <= DisplayMemory::kColumns; ++column) memory.At(row, column) = cell;
}

// A terminal painted with one frame, then given a second; the steps of the second.
struct DiffCase {
  // Becomes part of the test's name, so it must be unique in the table and made of letters and
  // digits.
  const char* name;
  // A function and not a value, so each case builds fresh capabilities when it runs.
  TerminalCapabilities (*terminal)();
  std::function<void(DisplayMemory&)> before;  // on a blank screen, the cursor at 21,1
  std::function<void(DisplayMemory&)> after;   // on what `before` left
  std::string steps;
  // Last and with a default, so only the case about it has to name it.
  bool line_feed_returns = false;
};

// googletest finds this by the type's namespace and prints the case's name in a failure, in place
// of a dump of the struct's bytes.
void PrintTo(const DiffCase& diff_case, std::ostream* out) { *out << diff_case.name; }

// Both frames go through the same FrameDiff, because it is the first one that tells it what the
// terminal shows. A fresh diff for the second frame would wipe the screen and paint everything
// again.
std::vector<DrawStep> SecondFrame(const DiffCase& diff_case) {
  const host::TerminalWriter writer(diff_case.terminal());
  host::FrameDiff diff(writer.traits());
  const TerminalGeometry terminal{25, 80, diff_case.line_feed_returns};
  DisplayMemory memory;
  // Away from the top left corner, so that the way back to the cursor shows up in the steps, as
  // the closing "cup 21,1" of many cases.
  memory.cursor_row = 21;
  diff_case.before(memory);
  std::vector<DrawStep> steps;
  diff.Diff(host::ScreenFrame(memory, terminal), steps);
  // Drops the painting of the first frame, so only the steps of the second are returned.
  steps.clear();
  // Works on the same memory, so whatever `after` leaves alone is unchanged between the frames.
  diff_case.after(memory);
  diff.Diff(host::ScreenFrame(memory, terminal), steps);
  return steps;
}

const auto kNothing = [](DisplayMemory&) {};
// Must stand before the table, which uses it while it is being built; objects in one file are
// initialized in the order they are defined.
const std::string kEightySpaces(80, ' ');

// An attribute holds the foreground in its low four bits, the background in the next three and
// blink in the top one. The PC and the terminal swap the bits for red and blue: 0x0E is 8 + 6 and
// becomes 8 + 3, so "fg 11", while the background 1 of 0x17 becomes "bg 4". The AnsiBbs set has no
// bright foregrounds, so 0x0A is "fg 2" with bold. Leaving bold takes sgr0, which also drops the
// colours, and so both are sent again.
const DiffCase kDiffCases[] = {
    {"AChangedCell", Xterm, kNothing, [](DisplayMemory& m) { Put(m, 4, 30, "W", 0x0A); },
     "cup 4,30 | fg 10 | 'W' | cup 21,1"},
    {"AChangedRun", Xterm, kNothing, [](DisplayMemory& m) { Put(m, 10, 5, "HELLO", 0x0E); },
     "cup 10,5 | fg 11 | 'HELLO' | cup 21,1"},
    {"AColourChangeOnly", Xterm, [](DisplayMemory& m) { Put(m, 10, 5, "HELLO", 0x0E); },
     [](DisplayMemory& m) { Put(m, 10, 5, "HELLO", 0x0C); }, "cup 10,5 | fg 9 | 'HELLO' | cup 21,1"},
    {"AForegroundChangeOfABlankShowsNothing", Xterm, kNothing, [](DisplayMemory& m) { Put(m, 10, 5, " ", 0x0E); }, ""},
    {"ABrightColourOnlyBlinksWhereAsked", Xterm, kNothing, [](DisplayMemory& m) { Put(m, 3, 3, "B", 0x8F); },
     "cup 3,3 | fg 15 | blink | 'B' | cup 21,1"},
    {"ARowClearedToBlackIsErasedWithoutBce", XtermWithoutBce,
     [](DisplayMemory& m) {
       // Stays the same in both frames, so the expected steps also show that clearing row 10 does
       // not touch row 1.
       Put(m, 1, 1, "TITLE", 0x07);
       Put(m, 10, 5, "HELLO", 0x0E);
       Put(m, 10, 40, "WORLD", 0x0E);
     },
     [](DisplayMemory& m) {
       // Background 0 is already in force from the first frame, so the erase needs no colour
       // before it and gives black even without bce.
       FillRow(m, 10, Cell{' ', 0x07});
     },
     "cup 10,1 | el | cup 21,1"},
    {"ARowClearedToAColourIsErasedWithBce", Xterm, [](DisplayMemory& m) { Put(m, 10, 5, "HELLO", 0x0E); },
     [](DisplayMemory& m) {
       // The background must be set before the erase, which takes its colour from it. No
       // foreground is set, since a blank does not show one.
       FillRow(m, 10, Cell{' ', 0x17});
     },
     "cup 10,1 | bg 4 | el | cup 21,1"},
    {"ARowClearedToAColourIsWrittenWithoutBce", XtermWithoutBce, kNothing,
     [](DisplayMemory& m) {
       // Here an erase could not be relied on to give the colour, so all eighty blanks are written
       // out.
       FillRow(m, 10, Cell{' ', 0x17});
     },
     "cup 10,1 | bg 4 | '" + kEightySpaces + "' | cup 21,1"},
    {"AShortTailOfBlanksIsWrittenNotErased", Xterm, [](DisplayMemory& m) { Put(m, 10, 77, "ABCD", 0x07); },
     [](DisplayMemory& m) { Put(m, 10, 78, "   ", 0x07); }, "cup 10,78 | '   ' | cup 21,1"},
    {"CufServesBest", Xterm, [](DisplayMemory& m) { m.cursor_row = 7, m.cursor_column = 10; },
     [](DisplayMemory& m) { Put(m, 7, 20, "X", 0x07); }, "cuf 10 | fg 7 | 'X' | hpa 10"},
    {"HpaServesBest", Xterm, [](DisplayMemory& m) { m.cursor_row = 7, m.cursor_column = 70; },
     [](DisplayMemory& m) { Put(m, 7, 5, "X", 0x07); }, "hpa 5 | fg 7 | 'X' | cuf 64"},
    {"CupServesBest", Xterm, [](DisplayMemory& m) { m.cursor_row = 3, m.cursor_column = 1; },
     [](DisplayMemory& m) { Put(m, 15, 40, "X", 0x07); }, "cup 15,40 | fg 7 | 'X' | cup 3,1"},
    {"WritingTheCellsOnTheWayAgainServesBest", Xterm, [](DisplayMemory& m) { m.cursor_row = 7, m.cursor_column = 10; },
     [](DisplayMemory& m) { Put(m, 7, 12, "X", 0x07); }, "'  ' | fg 7 | 'X' | hpa 10"},
    {"ALineFeedAfterACarriageReturnServesBest", Xterm, [](DisplayMemory& m) { m.cursor_row = 7, m.cursor_column = 30; },
     [](DisplayMemory& m) { Put(m, 8, 1, "X", 0x07); }, "cr | lf | fg 7 | 'X' | cup 7,30"},
    {"ALineFeedTheDriverEndsWithACarriageReturnServesAlone", Xterm,
     [](DisplayMemory& m) { m.cursor_row = 7, m.cursor_column = 30; },
     [](DisplayMemory& m) { Put(m, 8, 1, "X", 0x07); }, "lf | fg 7 | 'X' | cup 7,30", true},
    {"HomeServesBest", Xterm, [](DisplayMemory& m) { m.cursor_row = 7, m.cursor_column = 30; },
     [](DisplayMemory& m) { Put(m, 1, 1, "X", 0x07); }, "home | fg 7 | 'X' | cup 7,30"},
    {"ABlankScreenIsOneClearWithoutAnEraseToTheLineEnd", TextOnlyWithoutErase,
     [](DisplayMemory& m) { Put(m, 10, 5, "HELLO", 0x0E); },
     [](DisplayMemory& m) {
       // Keeps the number of cells and makes each a blank on black, the picture a clear leaves
       // behind.
       m.cells.assign(m.cells.size(), Cell{' ', 0x07});
     },
     "clear | cup 21,1"},
    {"TheLastCellIsWrittenWithTheMarginsOff", ScrollingXterm, kNothing,
     [](DisplayMemory& m) { Put(m, 25, 80, "X", 0x07); }, "cup 25,80 | rmam | fg 7 | 'X' | smam | cup 21,1"},
    {"TheLastCellIsLeftAloneWhereItWouldScroll", ScrollingXtermWithoutMarginsOff, kNothing,
     [](DisplayMemory& m) { Put(m, 25, 80, "X", 0x07); }, ""},
    {"AnsiBbsShowsBrightForegroundsBold", host::AnsiBbsCapabilities, kNothing,
     [](DisplayMemory& m) { Put(m, 4, 30, "X", 0x0A); }, "cup 4,30 | fg 2 | bold | 'X' | cup 21,1"},
    {"AnsiBbsResetsToLeaveBold", host::AnsiBbsCapabilities, [](DisplayMemory& m) { Put(m, 4, 30, "X", 0x0A); },
     [](DisplayMemory& m) { Put(m, 4, 30, "X", 0x02); }, "cup 4,30 | sgr0 | fg 2 | bg 0 | 'X' | cup 21,1"},
};

// Empty because the table brings all the data; TEST_P only needs a class that carries the
// parameter.
class FrameDiffCases : public testing::TestWithParam<DiffCase> {};

// With Xterm's strings the cost can be counted in bytes. From 7,30 to 8,1, "cr | lf" takes two
// where the full move takes six, and `lf` alone does when it also returns. Two blanks from column
// 10 to 12 beat the four bytes of "cuf 2". Home takes three against six.
TEST_P(FrameDiffCases, SendsTheCheapestSteps) { EXPECT_EQ(Describe(SecondFrame(GetParam())), GetParam().steps); }

// The names replace the index googletest would give, so a single case can be picked by name with a
// filter.
INSTANTIATE_TEST_SUITE_P(Table, FrameDiffCases, testing::ValuesIn(kDiffCases),
                         [](const testing::TestParamInfo<DiffCase>& param) { return std::string(param.param.name); });

TEST(FrameDiff, TheFirstFrameWipesTheScreenAndAnUnchangedOneSendsNothing) {
  const host::TerminalWriter writer(Xterm());
  host::FrameDiff diff(writer.traits());
  DisplayMemory memory;
  const host::ScreenFrame frame(memory, TerminalGeometry{});
  std::vector<DrawStep> steps;
  diff.Diff(frame, steps);
  // The colours are reset before the clear, since with bce the clear fills with the background in
  // force. No move follows, because wipe_screen itself sends the cursor home.
  EXPECT_EQ(Describe(steps), "civis | sgr0 | bg 0 | clear");
  steps.clear();
  diff.Diff(frame, steps);
  EXPECT_EQ(Describe(steps), "");
  diff.Restore(frame, steps);
  // The first frame hid the cursor, so Restore has to show it again.
  EXPECT_EQ(Describe(steps), "sgr0 | cnorm");
}

// The note replaces the last row the terminal has; the board above it stays in place.
TEST(FrameDiff, ATooSmallTerminalGetsWhatFitsAndTheNote) {
  DisplayMemory memory;
  Put(memory, 1, 1, "TOP", 0x07);
  // Row 12 is the last one this terminal has, so this text must give way to the note.
  Put(memory, 12, 1, "GONE", 0x07);
  const host::ScreenFrame frame(memory, TerminalGeometry{12, 40, false});
  EXPECT_EQ(frame.rows(), 12);
  EXPECT_EQ(frame.columns(), 40);
  std::string last_row;
  for (int column = 1; column <= 40; ++column) last_row.push_back(static_cast<char>(frame.At(12, column).code));
  // The note gives columns before rows, the other way round from TerminalGeometry. It has 38
  // characters, and two blanks fill the row to 40.
  EXPECT_EQ(last_row, "qtboard needs 80 x 25; this is 40 x 12  ");
  EXPECT_EQ(frame.At(1, 1).code, 'T');
}

// The bytes on the wire: the PC's own characters, SGR colours, no terminfo.
TEST(TerminalWriter, TheAnsiBbsSetSendsCodePage437Bytes) {
  const host::TerminalWriter writer(host::AnsiBbsCapabilities());
  host::FrameDiff diff(writer.traits());
  DisplayMemory memory;
  memory.cursor_row = 21;
  Put(memory, 5, 28, "\xC4\xC4\xC4", 0x0A);
  // Yellow on blue: 0x1E asks for a bright foreground like the row before it, so bold is still in
  // force and only the two colours are sent.
  Put(memory, 6, 1, "\x82", 0x1E);
  std::vector<DrawStep> steps;
  diff.Diff(host::ScreenFrame(memory, TerminalGeometry{}), steps);
  std::string bytes;
  writer.Append(steps, bytes);
  EXPECT_EQ(bytes,
            "\033[0m\033[40m\033[2J\033[H"
            "\033[5;28H\033[32m\033[1m\xC4\xC4\xC4"
            "\033[6;1H\033[33m\033[44m\x82"
            "\033[21;1H");
  // Only the attributes are reset: this set sends nothing to hide the cursor or turn the margins
  // off, so there is nothing else to put back.
  EXPECT_EQ(writer.screen_reset(), "\033[0m");
}

TEST(TerminalWriter, ExpandsColoursAndMovesOnceAndTheScreenResetIsAttributesCursorMargins) {
  const host::TerminalWriter writer(Xterm());
  std::string bytes;
  using Kind = DrawStep::Kind;
  writer.Append({{Kind::kForeground, 12, 0, {}},
                 {Kind::kBackground, 3, 0, {}},
                 {Kind::kMove, 25, 80, {}},
                 {Kind::kColumn, 7, 0, {}},
                 {Kind::kRight, 12, 0, {}}},
                bytes);
  // Foreground 12 falls in the second range and background 3 in the first, so both short forms are
  // covered.
  EXPECT_EQ(bytes, "\033[94m\033[43m\033[25;80H\033[7G\033[12C");
  EXPECT_EQ(writer.screen_reset(), "\033(B\033[m\033[?12l\033[?25h\033[?7h");
}

// A charset without lines: the line-drawing set where the entry has one, in one
// shift for a run, else a plain stand-in.
TEST(TerminalWriter, LinesTheLocaleLacksGoThroughTheLineDrawingSet) {
  TerminalCapabilities caps = Xterm();
  caps.encoding = host::CharacterEncoding::kLocale;
  // An empty entry means the charset has no byte for that code, so the writer has to find another
  // way to show it.
  caps.locale_bytes.assign(256, "");
  for (int code = 32; code < 127; ++code) caps.locale_bytes[static_cast<std::size_t>(code)] = std::string(1, code);
  caps.locale_bytes[0x82] = "\xE9";  // the charset's own e acute
  // Pairs of a line-drawing name and the character to send for it; here each name stands for
  // itself, so a horizontal line is sent as "q".
  caps.line_drawing_pairs = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  caps.line_drawing_on = "\033(0";
  caps.line_drawing_off = "\033(B";
  // One plain letter, two horizontal lines and a corner as a single run, a letter from the
  // charset, and a code that has neither a byte nor a line.
  const DrawStep text{DrawStep::Kind::kText, 0, 0, "a\xC4\xC4\xDA\x82\x01"};
  std::string bytes;
  host::TerminalWriter(caps).Append({text}, bytes);
  EXPECT_EQ(bytes, "a\033(0qql\033(B\xE9?");

  // Without pairs the same text must do without the shift: the lines become "-" and the corner
  // "+", while the other characters come out as before.
  caps.line_drawing_pairs.clear();
  bytes.clear();
  host::TerminalWriter(caps).Append({text}, bytes);
  EXPECT_EQ(bytes, "a--+\xE9?");
}

}  // namespace
