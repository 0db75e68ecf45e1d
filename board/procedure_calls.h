#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "base/procedure_level.h"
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
//
// A site's address is worked out when its file is compiled: the part from the
// source file being compiled (each call's `kPart`, defaulted from __BASE_FILE__) and
// the line from the call, leaving one OR with the instance and one store per call.
// A call from a source file outside the procedure does not compile. Calls are made
// in the procedure's own .cc files, never in a header, whose lines would be taken
// for the lines of the file that includes it.
class ProcedureCalls {
 public:
  explicit ProcedureCalls(frame::Services& services) : services_(services) {}

  void SetInstance(unsigned instance) { instance_ = instance; }

  template <unsigned kPart = PartOf(__BASE_FILE__)>
  void ClearScreen(Here here = Here::current()) {
    Enter<kPart>(here);
    console().ClearScreen();
  }
  template <unsigned kPart = PartOf(__BASE_FILE__)>
  void SetColor(std::optional<int> foreground, std::optional<int> background = std::nullopt,
                std::optional<int> border = std::nullopt, Here here = Here::current()) {
    Enter<kPart>(here);
    console().SetColor(foreground, background, border);
  }
  template <unsigned kPart = PartOf(__BASE_FILE__)>
  void MoveCursor(std::optional<int> row, std::optional<int> column, Here here = Here::current()) {
    Enter<kPart>(here);
    console().MoveCursor(row, column);
  }
  template <unsigned kPart = PartOf(__BASE_FILE__)>
  void WriteText(std::string_view text, console::Ending ending, Here here = Here::current()) {
    Enter<kPart>(here);
    console().WriteText(text, ending);
  }
  template <unsigned kPart = PartOf(__BASE_FILE__)>
  void EndOutput(Here here = Here::current()) {
    Enter<kPart>(here);
    console().EndOutput();
  }
  template <unsigned kPart = PartOf(__BASE_FILE__)>
  void WriteSpaces(int count, Here here = Here::current()) {
    Enter<kPart>(here);
    console().WriteSpaces(count);
  }
  template <unsigned kPart = PartOf(__BASE_FILE__)>
  void WriteNumber(float value, console::Ending ending, Here here = Here::current()) {
    Enter<kPart>(here);
    console().WriteNumber(value, ending);
  }
  template <unsigned kPart = PartOf(__BASE_FILE__)>
  void WriteNumberPattern(float value, std::string_view pattern, console::Ending ending, Here here = Here::current()) {
    Enter<kPart>(here);
    console().WriteNumberPattern(value, pattern, ending);
  }
  template <unsigned kPart = PartOf(__BASE_FILE__)>
  console::Text RepeatChar(int count, int code, Here here = Here::current()) {
    Enter<kPart>(here);
    return console::RepeatChar(count, code);
  }
  template <unsigned kPart = PartOf(__BASE_FILE__)>
  console::Text ReadKey(Here here = Here::current()) {
    Enter<kPart>(here);
    return console().ReadKey();
  }

  template <unsigned kPart = PartOf(__BASE_FILE__)>
  void OpenInput(std::string_view name, int channel, Here here = Here::current()) {
    Enter<kPart>(here);
    channels().OpenInput(name, channel);
  }
  template <unsigned kPart = PartOf(__BASE_FILE__)>
  bool AtEndOfFile(int channel, Here here = Here::current()) {
    Enter<kPart>(here);
    return channels().AtEndOfFile(channel);
  }
  template <unsigned kPart = PartOf(__BASE_FILE__)>
  void BeginRead(int channel, Here here = Here::current()) {
    Enter<kPart>(here);
    channels().BeginRead(channel);
  }
  template <unsigned kPart = PartOf(__BASE_FILE__)>
  float ReadNumberField(Here here = Here::current()) {
    Enter<kPart>(here);
    return channels().ReadNumberField();
  }
  template <unsigned kPart = PartOf(__BASE_FILE__)>
  void EndRead(Here here = Here::current()) {
    Enter<kPart>(here);
    channels().EndRead();
  }
  template <unsigned kPart = PartOf(__BASE_FILE__)>
  void CloseFile(std::initializer_list<int> list, Here here = Here::current()) {
    Enter<kPart>(here);
    channels().CloseFile(std::span<const int>(list.begin(), list.size()));
  }

  // The orderly end; names no site, since it cannot fail.
  [[noreturn]] void EndProgram() { base::EndProgram(); }

  seqio::Channels& channels() { return services_.channels; }
  console::Console& console() { return services_.console; }

 private:
  template <unsigned kPart>
  void Enter(Here here) {
    static_assert(kPart != 0, "calls into the services are made from the board procedure's own source files");
    base::EnterCall(CallSiteLocation(kPart, here.line, instance_));
  }

  frame::Services& services_;
  unsigned instance_ = 0;
};

}  // namespace board
