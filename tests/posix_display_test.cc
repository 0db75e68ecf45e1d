// The display's frames followed by a small terminal emulator: whatever it sends,
// each cell must end up with the character and the colours of the memory.
#include "host/posix_display.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <random>
#include <string>

#include "host/code_page_437.h"
#include "host/posix_terminal_capabilities.h"
#include "host/posix_terminal_output.h"
#include "support/terminal_emulator.h"

namespace {

using host::Cell;
using host::DisplayMemory;
using testing_host::TerminalEmulator;

// Turns a PC colour number into a terminal's by swapping its lowest and highest bits, since blue
// is 1 and red 4 on the PC but red is 1 and blue 4 on a terminal. Thus 6 becomes 3, while 2 and 5
// stay. The table is its own inverse.
constexpr int kTerminalColourOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// One terminal to test against. The name goes into TERM, colours tells ShowsMemory how a bright
// foreground must appear, and background_erases sets how the emulator behaves, so it must agree
// with the capabilities the display uses.
struct TerminalKind {
  const char* name;
  int colours;
  bool background_erases;
  host::TerminalCapabilities (*fixed)() = nullptr;  // a set given in code instead of TERM's entry
};

// What the emulator reads: the code page 437 characters of a set given in code
// as UTF-8 (its sequences and text are ASCII, the same either way).
std::string AsUtf8(const std::string& bytes, const TerminalKind& kind) {
  if (kind.fixed == nullptr) return bytes;
  std::string utf8;
  for (const char byte : bytes) {
    const auto code = static_cast<std::uint8_t>(byte);
    // The byte is compared as unsigned; as a signed char 0xC4 would be negative and pass for
    // ASCII.
    if (code < 0x80) {
      utf8.push_back(byte);
    } else {
      host::AppendUtf8(utf8, host::CodePage437ToUnicode(code));
    }
  }
  return utf8;
}

// The display writing into a pipe, read back after each frame.
class DisplayOnPipe {
 public:
  // TERM and LC_ALL are set for the whole process, and before the capabilities are loaded, because
  // the terminal's entry is looked up by TERM.
  explicit DisplayOnPipe(const TerminalKind& kind) {
    setenv("TERM", kind.name, 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    if (pipe(ends_) != 0) throw std::runtime_error("pipe failed");
    // Nothing reads the pipe until a frame has been written in full by this same thread, so a
    // frame larger than the pipe would block for ever. Hence the 1 MiB.
    fcntl(ends_[1], F_SETPIPE_SZ, 1 << 20);
    // The write end stays open, so a blocking read on an empty pipe would wait instead of telling
    // Drain that the frame is over.
    fcntl(ends_[0], F_SETFL, O_NONBLOCK);
    output_ = std::make_unique<host::PosixTerminalOutput>(ends_[1]);
    display_ = std::make_unique<host::PosixDisplay>(
        kind.fixed != nullptr ? kind.fixed() : host::LoadTerminalCapabilities(ends_[1]), *output_);
  }
  ~DisplayOnPipe() {
    // The display goes first, while the output it was given and the pipe are still there for
    // anything it does on the way out.
    display_.reset();
    close(ends_[0]);
    close(ends_[1]);
  }
  std::string Present(const DisplayMemory& memory) {
    display_->Present(memory);
    return Drain();
  }
  std::string Repaint() {
    display_->Repaint();
    return Drain();
  }

 private:
  std::string Drain() const {
    std::string bytes;
    char buffer[65536];
    // An empty pipe makes read return -1, which ends the loop just as 0 would. Each call leaves
    // the pipe empty, so the next one returns the bytes of its own frame alone.
    for (ssize_t got; (got = read(ends_[0], buffer, sizeof buffer)) > 0;) bytes.append(buffer, got);
    return bytes;
  }
  int ends_[2];
  std::unique_ptr<host::PosixTerminalOutput> output_;
  std::unique_ptr<host::PosixDisplay> display_;
};

int Shown(int colour) { return colour < 0 ? 0 : colour; }  // the default taken for black

// Every cell as the memory has it: its character, and its colours where they show.
testing::AssertionResult ShowsMemory(const TerminalEmulator& screen, const DisplayMemory& memory,
                                     const TerminalKind& kind) {
  for (int row = 1; row <= DisplayMemory::kRows; ++row) {
    for (int column = 1; column <= DisplayMemory::kColumns; ++column) {
      const Cell& cell = memory.At(row, column);
      const TerminalEmulator::Cell& shown = screen.At(row, column);
      std::string character;
      host::AppendUtf8(character, host::CodePage437ToUnicode(cell.code));
      // The low four bits are the foreground, with 8 for bright; the next three are the background
      // and the top bit is blink. 0x8A is therefore blinking bright green on black.
      const int foreground = cell.attribute & 0x0F;
      const int background = kTerminalColourOf[(cell.attribute >> 4) & 7];
      // Character and background must be right even for a blank. The foreground and blink of a
      // blank cannot be seen, so the display may leave them as they are.
      bool right = shown.character == character && Shown(shown.background) == background;
      // With 16 colours or more, bright is a colour of its own and bold must be off: foreground
      // 0x0A shows as colour 10. With 8 colours the same cell is colour 2 with bold on.
      if (cell.code != ' ' && kind.colours >= 16) {
        right = right && shown.foreground == kTerminalColourOf[foreground & 7] + (foreground & 8) && !shown.bold;
      } else if (cell.code != ' ') {
        right = right && shown.foreground == kTerminalColourOf[foreground & 7] && shown.bold == (foreground >= 8);
      }
      if (cell.code != ' ') right = right && shown.blink == ((cell.attribute & 0x80) != 0);
      // A PC screen would scroll: its last cell is never written.
      if (kind.fixed != nullptr && row == DisplayMemory::kRows && column == DisplayMemory::kColumns) right = true;
      if (!right) {
        return testing::AssertionFailure()
               << "row " << row << " column " << column << ": code " << int{cell.code} << " attribute "
               << int{cell.attribute} << " shows \"" << shown.character << "\" fg " << shown.foreground << " bg "
               << shown.background << " bold " << shown.bold << " blink " << shown.blink;
      }
    }
  }
  // The memory's cursor may stand in column 81, with a wrap pending. A terminal has no such
  // column, so 80 is expected there.
  const int cursor_row = std::min(memory.cursor_row, DisplayMemory::kRows);
  const int cursor_column = std::min(memory.cursor_column, DisplayMemory::kColumns);
  if (screen.row() != cursor_row || screen.column() != cursor_column) {
    return testing::AssertionFailure() << "cursor at " << screen.row() << "," << screen.column() << ", not "
                                       << cursor_row << "," << cursor_column;
  }
  return testing::AssertionSuccess();
}

// googletest finds this by argument-dependent lookup and prints the terminal's name for the
// parameter instead of its raw bytes.
void PrintTo(const TerminalKind& kind, std::ostream* out) { *out << kind.name; }

class DisplayFrames : public testing::TestWithParam<TerminalKind> {};

// Random frames of every kind: single cells, whole rows, clears, new screens.
TEST_P(DisplayFrames, EveryFrameLeavesEachCellAsTheMemoryHasIt) {
  const TerminalKind& kind = GetParam();
  DisplayOnPipe display(kind);
  TerminalEmulator screen(DisplayMemory::kColumns, DisplayMemory::kRows, kind.background_erases);
  // Fills all 25 by 80 cells with X on magenta, so a first frame that took the screen for blank
  // would leave wrong cells behind.
  screen.Feed("\033[45m");
  for (int i = 0; i < 2000; ++i) screen.Feed("X");  // what was there before

  // The fixed seed makes a run repeatable with the same standard library, so the step number in a
  // failure can be used to find the frame again.
  std::mt19937 random(20241230);
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const std::uint8_t codes[] = {' ', ' ', ' ', 'A', 'q', '7', 0xC4, 0xB3, 0xDB};
  const std::uint8_t attributes[] = {0x07, 0x0A, 0x0F, 0x09, 0x0C, 0x0E, 0x1E, 0x4F, 0x70, 0x8A, 0x02, 0x71};
  const auto random_cell = [&] {
    return Cell{codes[pick(0, std::size(codes) - 1)], attributes[pick(0, std::size(attributes) - 1)]};
  };
  DisplayMemory memory;
  for (int step = 0; step < 300; ++step) {
    // 0 to 3 change scattered cells, 4 and 5 a row, 6 clears the screen in one attribute and 7
    // replaces every cell. 8 repaints, and 9 changes nothing but the cursor.
    const int kind_of_change = pick(0, 9);
    if (kind_of_change <= 3) {
      for (int n = pick(1, 12); n > 0; --n) memory.At(pick(1, 25), pick(1, 80)) = random_cell();
    } else if (kind_of_change <= 5) {
      const int row = pick(1, 25);
      const Cell blank{' ', attributes[pick(0, std::size(attributes) - 1)]};
      for (int column = 1; column <= 80; ++column) memory.At(row, column) = pick(0, 2) == 0 ? blank : random_cell();
    } else if (kind_of_change == 6) {
      memory.cells.assign(memory.cells.size(), Cell{' ', attributes[pick(0, std::size(attributes) - 1)]});
    } else if (kind_of_change == 7) {
      for (Cell& cell : memory.cells) cell = random_cell();
    }
    // A repaint needs an earlier frame to send again, so an 8 at step 0 falls through to Present.
    // The memory is left alone on a repaint, cursor included, so it still describes what must be
    // shown.
    if (kind_of_change == 8 && step > 0) {
      screen.Feed(AsUtf8(display.Repaint(), kind));  // the memory last presented, all again
    } else {
      memory.cursor_row = pick(1, 25);
      memory.cursor_column = pick(1, 81);
      screen.Feed(AsUtf8(display.Present(memory), kind));
    }
    // Stops at the first wrong frame, since later ones send changes against it and would fail for
    // the same cause.
    ASSERT_TRUE(ShowsMemory(screen, memory, kind)) << "step " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, DisplayFrames,
                         testing::Values(TerminalKind{"xterm-256color", 256, true}, TerminalKind{"screen", 8, false},
                                         TerminalKind{"linux", 8, true},
                                         TerminalKind{"ansi-bbs", 8, true, host::AnsiBbsCapabilities}),
                         [](const testing::TestParamInfo<TerminalKind>& param) {
                           std::string name = param.param.name;
                           // googletest takes only letters, digits and underscores in a parameter
                           // name, so "xterm-256color" becomes "xterm_256color".
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

TEST(Display, AFrameSendsOnlyWhatChangedAndARepaintAllAgain) {
  DisplayOnPipe display({"xterm-256color", 256, true});
  DisplayMemory memory;
  for (int column = 1; column <= 27; ++column) memory.At(4, 27 + column) = Cell{'V', 0x0A};
  memory.cursor_row = 21;
  const std::string first = display.Present(memory);
  EXPECT_EQ(display.Present(memory), "");
  // Present sends the difference from the last frame, which for an unchanged memory is nothing.
  // Repaint must give the first frame again, byte for byte.
  EXPECT_EQ(display.Repaint(), first);
  memory.At(4, 30) = Cell{'W', 0x0A};
  // Just a move, the character and the cursor's return to row 21. No colour is sent, as W has the
  // attribute of the cells before it.
  EXPECT_EQ(display.Present(memory), "\033[4;30HW\033[21;1H");
}

}  // namespace
