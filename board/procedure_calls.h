#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "base/procedure_level.h"
#include "base/run_time_error.h"
#include "board/call_sites.h"
#include "board/quit_key_wait.h"
#include "console/console.h"
#include "console/text.h"
#include "frame/program.h"

namespace board {

// The board procedure's calls into the services. Each names its site first, so a
// fatal report shows where in the procedure the failing call stands; a call with
// no site of the table does not compile.
class ProcedureCalls {
 public:
  explicit ProcedureCalls(frame::Services& services) : services_(services) {}

  seqio::Channels& channels() { return services_.channels; }
  console::Console& console() { return services_.console; }

  void ClearScreen(CallSite site) {
    Enter(site);
    console().ClearScreen();
  }
  void SetColor(CallSite site, std::optional<int> foreground, std::optional<int> background = std::nullopt,
                std::optional<int> border = std::nullopt) {
    Enter(site);
    console().SetColor(foreground, background, border);
  }
  void MoveCursor(CallSite site, std::optional<int> row, std::optional<int> column) {
    Enter(site);
    console().MoveCursor(row, column);
  }
  void WriteText(CallSite site, std::string_view text, console::Ending ending) {
    Enter(site);
    console().WriteText(text, ending);
  }
  void EndOutput(CallSite site) {
    Enter(site);
    console().EndOutput();
  }
  void WriteSpaces(CallSite site, int count) {
    Enter(site);
    console().WriteSpaces(count);
  }
  void WriteNumber(CallSite site, float value, console::Ending ending) {
    Enter(site);
    console().WriteNumber(value, ending);
  }
  void WriteNumberPattern(CallSite site, float value, std::string_view pattern, console::Ending ending) {
    Enter(site);
    console().WriteNumberPattern(value, pattern, ending);
  }
  console::Text RepeatChar(CallSite site, int count, int code) {
    Enter(site);
    return console::RepeatChar(count, code);
  }
  console::Text ReadKey(CallSite site) {
    Enter(site);
    return console().ReadKey();
  }
  // The quit loop's key, which a time limit may end with nothing.
  std::optional<console::Text> ReadKey(CallSite site, QuitKeyWait& keys) {
    Enter(site);
    return keys.ReadKey();
  }

  void OpenInput(CallSite site, std::string_view name, int channel) {
    Enter(site);
    channels().OpenInput(name, channel);
  }
  bool AtEndOfFile(CallSite site, int channel) {
    Enter(site);
    return channels().AtEndOfFile(channel);
  }
  void BeginRead(CallSite site, int channel) {
    Enter(site);
    channels().BeginRead(channel);
  }
  float ReadNumberField(CallSite site) {
    Enter(site);
    return channels().ReadNumberField();
  }
  void EndRead(CallSite site) {
    Enter(site);
    channels().EndRead();
  }
  void SkipSupersededRecords(CallSite site, int channel, int fields) {
    Enter(site);
    channels().SkipSupersededRecords(channel, fields);
  }
  void CloseFile(CallSite site, std::initializer_list<int> list) {
    Enter(site);
    channels().CloseFile(std::span<const int>(list.begin(), list.size()));
  }

  // The orderly end; names no site, since it cannot fail.
  [[noreturn]] void EndProgram() { base::EndProgram(); }

 private:
  static void Enter(CallSite site) { base::EnterCall(site.location()); }

  frame::Services& services_;
};

}  // namespace board
