#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "console/output_route.h"
#include "console/screen.h"
#include "console/text.h"
#include "host/display_memory.h"
#include "host/standard_handles.h"
#include "host/terminal.h"

namespace console {

enum class Ending { kNone, kNextZone, kEndOfLine };

// What a wait for a key ended with, when not with the end of the program.
struct KeyWaitEnd {
  enum class Kind { kKey, kTimedOut, kWatchedReady };
  Kind kind = Kind::kKey;
  Text key;             // kKey: the key's one character
  int watched_fd = -1;  // kWatchedReady: the descriptor with input
};

// The routes, fixed once at start. A display and a keyboard are present exactly
// when output and input are the screen and the keyboard.
struct Routes {
  host::StandardHandles& standard;
  host::Display* display = nullptr;
  host::Keyboard* keyboard = nullptr;
};

// The console: text screen, colours, placement rules and the key read. Every
// argument check comes before any change, so a refused call leaves all as it was.
class Console {
 public:
  explicit Console(Routes routes);

  void ClearScreen();
  void SetColor(std::optional<int> foreground, std::optional<int> background = std::nullopt,
                std::optional<int> border = std::nullopt);
  void MoveCursor(std::optional<int> row, std::optional<int> column = std::nullopt);
  void WriteText(std::string_view text, Ending ending = Ending::kNone);
  void EndOutput();
  void WriteSpaces(int count);
  // Shows what was written, then waits for a key. During a burst of keys the
  // screen is brought up to date only once no further key is waiting.
  Text ReadKey();
  // The same wait, which the wait's deadline or a descriptor it watches may end first.
  KeyWaitEnd WaitForKey(const host::TerminalWait& wait);
  // Whether a key is there to be read without waiting; only the keyboard says so.
  bool KeyWaiting() { return routes_.keyboard != nullptr && routes_.keyboard->KeyWaiting(); }
  // Whether written text goes to the screen, which can be changed once shown.
  bool ShowsScreen() const { return routes_.display != nullptr; }
  // Waits for one key on the keyboard, painting the screen again whenever the
  // terminal lost it; nothing when the terminal is gone.
  std::optional<int> ReadKeyboard();

  // A number item, placed by the rules of numbers: a free-form item makes the
  // line-fit test, a pattern item does not.
  void WriteItem(std::string_view text, bool fit_line, Ending ending);
  // The free form and one space, as one item under the line-fit rule.
  void WriteNumber(float value, Ending ending);
  // The pattern form alone, with no line-fit test: it wraps cell by cell.
  void WriteNumberPattern(float value, std::string_view pattern, Ending ending);

  // The fatal report's writer, around the screen writer (no colour, no viewport).
  void WriteDirect(std::string_view bytes);
  // Shows what was written and flushes; before each wait and at the end.
  void Flush();
  // The hardware cursor goes back to the screen writer's cursor, for the end.
  void PlaceHardwareCursor() { screen_.PlaceHardwareCursor(); }

  const Screen& screen() const { return screen_; }
  const host::DisplayMemory& memory() const { return memory_; }
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  int border() const { return border_; }
  std::uint8_t attribute() const { return attribute_; }
  int output_column() const { return route_->Column(); }

 private:
  KeyWaitEnd WaitOnKeyboard(const host::TerminalWait& wait);
  // The keyboard's next event but a lost screen, which is painted again here.
  host::KeyEvent NextKeyboardEvent(const host::TerminalWait& wait);
  void ShowText(std::string_view text);
  void ApplyLineFit(std::size_t length);
  void MoveToNextZone();
  void FinishItem(Ending ending);

  Routes routes_;
  host::DisplayMemory memory_;
  Screen screen_{memory_};
  int foreground_ = 7;
  int background_ = 0;
  int border_ = 0;
  std::uint8_t attribute_ = 7;
  std::unique_ptr<OutputRoute> route_;
};

}  // namespace console
