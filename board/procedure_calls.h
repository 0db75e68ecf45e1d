#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "base/procedure_level.h"
#include "base/run_time_error.h"
#include "board/call_site.h"
#include "board/quit_key_wait.h"
#include "console/console.h"
#include "console/text.h"
#include "frame/program.h"

namespace board {

using Here = CallerLine;

// What the board procedure's calls share: the services, and the series whose
// calls are being made. Code run once per series sets the series as the sites'
// instance, giving each of the six its own address.
class ProcedureCalls {
 public:
  explicit ProcedureCalls(frame::Services& services) : services_(services) {}

  void SetInstance(unsigned instance) { instance_ = instance; }
  unsigned instance() const { return instance_; }

  seqio::Channels& channels() { return services_.channels; }
  console::Console& console() { return services_.console; }

 private:
  frame::Services& services_;
  unsigned instance_ = 0;
};

// The calls into the services made from one source file of the procedure, `kPart`
// (PartOf(__FILE__) in that file). Each call names its own site first, so a fatal
// report shows where in the procedure the failing call stands.
//
// A site's address is worked out when its file is compiled: the part from the
// template argument, the line from the call, leaving one OR with the instance and
// one store per call. A file outside the procedure has no part and does not
// compile. Calls are made in the procedure's own .cc files, never in a header,
// whose lines would be taken for the lines of the file that includes it.
template <unsigned kPart>
class CallsFrom {
  static_assert(kPart != 0, "calls into the services are made from the board procedure's own source files");

 public:
  // Implicit: a view of the shared calls, taken wherever a part's function is called.
  CallsFrom(ProcedureCalls& procedure) : procedure_(procedure) {}

  void SetInstance(unsigned instance) { procedure_.SetInstance(instance); }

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
  // The quit loop's key, which a time limit may end with nothing.
  std::optional<console::Text> ReadKey(QuitKeyWait& keys, Here here = Here::current()) {
    Enter(here);
    return keys.ReadKey();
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

 private:
  seqio::Channels& channels() { return procedure_.channels(); }
  console::Console& console() { return procedure_.console(); }

  void Enter(Here here) { base::EnterCall(CallSiteLocation(kPart, here.line, procedure_.instance())); }

  ProcedureCalls& procedure_;
};

}  // namespace board
