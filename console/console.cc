/*
 * Places text and numbers, keeps colours and cursor, and waits for keys. The constructor picks one
 * route, screen or standard output, and each item passes through it in three steps: line fit where
 * asked for, characters, ending. Colour and cursor calls change only the state held here and in
 * the screen model; the display gets it when Flush or a key wait presents memory_. WaitForKey uses
 * the keyboard if there is one, else the standard handles, and ends the program once that input is
 * gone, while ReadKeyboard returns nothing.
 */
#include "console/console.h"

#include <algorithm>
#include <array>
#include <span>

#include "base/run_time_error.h"
#include "console/number_format.h"

namespace console {
namespace {

constexpr int kZoneWidth = 14;

// Foregrounds 16 to 31 are colours 0 to 15 with the top bit set, and backgrounds repeat after 7:
// 30 on 9 gives 14 + 16 + 128 = 158.
std::uint8_t AttributeOf(int foreground, int background) {
  return static_cast<std::uint8_t>(foreground % 16 + 16 * (background % 8) + (foreground >= 16 ? 128 : 0));
}

// An absent value passes, since it means that the current setting stays.
bool InRange(std::optional<int> value, int low, int high) { return !value || (*value >= low && *value <= high); }

}  // namespace

Console::Console(Routes routes) : routes_(routes) {
  if (routes_.display != nullptr) {
    route_ = std::make_unique<ScreenRoute>(screen_, attribute_);
  } else {
    route_ = std::make_unique<StandardOutputRoute>(routes_.standard);
  }
}

void Console::ClearScreen() { screen_.Clear(attribute_); }

void Console::SetColor(std::optional<int> foreground, std::optional<int> background, std::optional<int> border) {
  if (!foreground && !background && !border) base::RaiseRunTimeError(base::ErrorNumber::kIllegalFunctionCall);
  if (!InRange(foreground, 0, 31) || !InRange(background, 0, 15) || !InRange(border, 0, 15)) {
    base::RaiseRunTimeError(base::ErrorNumber::kIllegalFunctionCall);
  }
  foreground_ = foreground.value_or(foreground_);
  background_ = background.value_or(background_);
  // A terminal has no border around its text area: the value is kept, nothing shows.
  border_ = border.value_or(border_);
  attribute_ = AttributeOf(foreground_, background_);
}

void Console::MoveCursor(std::optional<int> row, std::optional<int> column) {
  if (!InRange(row, 1, Screen::kHeight) || !InRange(column, 1, Screen::kWidth)) {
    base::RaiseRunTimeError(base::ErrorNumber::kIllegalFunctionCall);
  }
  screen_.MoveTo(row.value_or(screen_.row()), column.value_or(screen_.column()));
}

void Console::WriteText(std::string_view text, Ending ending) { WriteItem(text, /*fit_line=*/true, ending); }

void Console::WriteItem(std::string_view text, bool fit_line, Ending ending) {
  if (fit_line) ApplyLineFit(text.size());
  ShowText(text);
  FinishItem(ending);
}

// A pattern is passed with each number, so the end of a statement leaves nothing to drop.
void Console::EndOutput() {}

void Console::WriteSpaces(int count) {
  if (count < 0) return;
  // Whole rows drop out: a count of exactly Screen::kWidth shows nothing, five more shows five
  // spaces.
  for (int i = 0; i < count % Screen::kWidth; ++i) route_->Show(' ');
}

Text Console::ReadKey() { return WaitForKey({}).key; }

KeyWaitEnd Console::WaitForKey(const host::TerminalWait& wait) {
  if (routes_.keyboard != nullptr) {
    // Standard output, if it is the route, still gets its line per key.
    routes_.standard.Flush();
    if (routes_.display != nullptr && !routes_.keyboard->KeyWaiting()) routes_.display->Present(memory_);
    return WaitOnKeyboard(wait);
  }
  // Output goes out before the wait blocks, so a prompt is visible while the program waits for its
  // answer.
  Flush();
  const host::ByteEvent event = routes_.standard.WaitForByte(wait);
  switch (event.kind) {
    case host::ByteEvent::Kind::kByte:
      return {KeyWaitEnd::Kind::kKey, Text(1, static_cast<char>(event.byte))};
    case host::ByteEvent::Kind::kTimedOut:
      return {KeyWaitEnd::Kind::kTimedOut, {}};
    case host::ByteEvent::Kind::kWatchedReady:
      return {KeyWaitEnd::Kind::kWatchedReady, {}, event.watched_fd};
    case host::ByteEvent::Kind::kEnded:
      break;
  }
  // Reached only from kEnded: no further byte can come, so there is no key to return.
  base::EndProgram();
}

std::optional<int> Console::ReadKeyboard() {
  const host::KeyEvent event = NextKeyboardEvent({});
  if (event.kind != host::KeyEvent::Kind::kKey) return std::nullopt;
  return event.code;
}

KeyWaitEnd Console::WaitOnKeyboard(const host::TerminalWait& wait) {
  const host::KeyEvent event = NextKeyboardEvent(wait);
  switch (event.kind) {
    case host::KeyEvent::Kind::kKey:
      return {KeyWaitEnd::Kind::kKey, Text(1, static_cast<char>(event.code))};
    case host::KeyEvent::Kind::kTimedOut:
      return {KeyWaitEnd::Kind::kTimedOut, {}};
    case host::KeyEvent::Kind::kWatchedReady:
      return {KeyWaitEnd::Kind::kWatchedReady, {}, event.watched_fd};
    // NextKeyboardEvent handles a lost screen itself and never returns this kind, so in effect
    // only kGone arrives here.
    case host::KeyEvent::Kind::kScreenLost:
    case host::KeyEvent::Kind::kGone:
      break;
  }
  // The terminal is gone: nobody is left to press Q.
  base::EndProgram();
}

host::KeyEvent Console::NextKeyboardEvent(const host::TerminalWait& wait) {
  // A repaint is followed by the same wait again, so callers never see the lost screen as an
  // event.
  for (;;) {
    const host::KeyEvent event = routes_.keyboard->WaitForKey(wait);
    if (event.kind != host::KeyEvent::Kind::kScreenLost) return event;
    if (routes_.display != nullptr) routes_.display->Repaint();
  }
}

void Console::WriteDirect(std::string_view bytes) {
  if (routes_.display == nullptr) {
    routes_.standard.Write(bytes);
    return;
  }
  for (const char byte : bytes) screen_.WriteDirect(static_cast<std::uint8_t>(byte));
}

void Console::Flush() {
  if (routes_.display != nullptr) routes_.display->Present(memory_);
  routes_.standard.Flush();
}

void Console::ShowText(std::string_view text) {
  for (const char c : text) route_->Show(static_cast<std::uint8_t>(c));
}

void Console::ApplyLineFit(std::size_t length) {
  // The output column may stand beyond the width on standard output, where nothing wraps.
  const int column = route_->Column();
  // Held at 0 because the cast below would turn a negative room into a huge one, and no item would
  // ever seem too long.
  const int room = std::max(Screen::kWidth - (column - 1), 0);
  // At column 1 a new line would gain no room, so an item longer than the row starts where it is.
  if (length > static_cast<std::size_t>(room) && column > 1) route_->EndLine();
}

void Console::MoveToNextZone() {
  const int column = route_->Column();
  const int before = column - 1;
  // From column 5, 4 cells are used and 10 spaces lead to column 15; from column 15 itself a full
  // 14 lead to 29.
  const int spaces = kZoneWidth - before % kZoneWidth;
  // The next zone must fit whole in the row; otherwise the line ends, unless the output already
  // stands at column 1.
  if (Screen::kWidth - before >= spaces + kZoneWidth) {
    for (int i = 0; i < spaces; ++i) route_->Show(' ');
  } else if (column > 1) {
    route_->EndLine();
  }
}

void Console::FinishItem(Ending ending) {
  switch (ending) {
    case Ending::kNone:
      break;
    case Ending::kNextZone:
      MoveToNextZone();
      break;
    case Ending::kEndOfLine:
      route_->EndLine();
      break;
  }
}

void Console::WriteNumber(float value, Ending ending) {
  // One char more than the longest number, so the trailing space has room.
  std::array<char, kMaxFreeFormLength + 1> item;
  const std::size_t length = FormatSingleInto(value, std::span(item).first<kMaxFreeFormLength>());
  item[length] = ' ';
  WriteItem(std::string_view(item.data(), length + 1), /*fit_line=*/true, ending);
}

void Console::WriteNumberPattern(float value, std::string_view pattern, Ending ending) {
  WriteItem(FormatPattern(value, pattern), /*fit_line=*/false, ending);
}

}  // namespace console
