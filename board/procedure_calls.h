#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "base/run_time_error.h"
#include "board/call_site.h"
#include "console/console.h"
#include "console/text.h"
#include "frame/program.h"

namespace board {

using Here = CallerLine;

// The board procedure's calls into the services. Each call names its own site
// first, so a fatal report shows where in the procedure the failing call stands.
// Code run once per series sets the series as the site's instance, giving each of
// the six its own address.
class ProcedureCalls {
 public:
  explicit ProcedureCalls(frame::Services& services) : services_(services) {}

  void SetInstance(unsigned instance) { instance_ = instance; }

  void ClearScreen(Here here = Here::current()) {
    Enter(here);
    console().ClearScreen();
  }
  void SetColor(std::optional<int> foreground, std::optional<int> background = std::nullopt,
                std::optional<int> border = std::nullopt, Here here = Here::current()) {
    Enter(here);
    console().SetColor(foreground, background, border);
  }
  void MoveCursor(std::optional<int> row, std::optional<int> column, Here here = Here::current()) {
    Enter(here);
    console().MoveCursor(row, column);
  }
  void WriteText(std::string_view text, console::Ending ending, Here here = Here::current()) {
    Enter(here);
    console().WriteText(text, ending);
  }
  void EndOutput(Here here = Here::current()) {
    Enter(here);
    console().EndOutput();
  }
  void WriteSpaces(int count, Here here = Here::current()) {
    Enter(here);
    console().WriteSpaces(count);
  }
  void WriteNumber(float value, console::Ending ending, Here here = Here::current()) {
    Enter(here);
    console().WriteNumber(value, ending);
  }
  void WriteNumberPattern(float value, std::string_view pattern, console::Ending ending, Here here = Here::current()) {
    Enter(here);
    console().WriteNumberPattern(value, pattern, ending);
  }
  console::Text RepeatChar(int count, int code, Here here = Here::current()) {
    Enter(here);
    return console::RepeatChar(count, code);
  }
  console::Text ReadKey(Here here = Here::current()) {
    Enter(here);
    return console().ReadKey();
  }

  void OpenInput(std::string_view name, int channel, Here here = Here::current()) {
    Enter(here);
    channels().OpenInput(name, channel);
  }
  bool AtEndOfFile(int channel, Here here = Here::current()) {
    Enter(here);
    return channels().AtEndOfFile(channel);
  }
  void BeginRead(int channel, Here here = Here::current()) {
    Enter(here);
    channels().BeginRead(channel);
  }
  float ReadNumberField(Here here = Here::current()) {
    Enter(here);
    return channels().ReadNumberField();
  }
  void EndRead(Here here = Here::current()) {
    Enter(here);
    channels().EndRead();
  }
  void CloseFile(std::initializer_list<int> list, Here here = Here::current()) {
    Enter(here);
    channels().CloseFile(std::span<const int>(list.begin(), list.size()));
  }

  // The orderly end; names no site, since it cannot fail.
  [[noreturn]] void EndProgram() { base::EndProgram(); }

  seqio::Channels& channels() { return services_.channels; }
  console::Console& console() { return services_.console; }

  void Enter(Here here);

 private:
  frame::Services& services_;
  unsigned instance_ = 0;
};

}  // namespace board
