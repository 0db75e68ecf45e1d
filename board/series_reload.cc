#include "board/series_reload.h"

#include "base/run_time_error.h"
#include "board/kept_call_site.h"
#include "board/price_scaling.h"
#include "board/procedure_calls.h"
#include "board/quote_loading.h"
#include "board/reload_files.h"
#include "console/screen.h"
#include "frame/message_table.h"
#include "frame/program.h"
#include "seqio/channels.h"

namespace board {
namespace {

// A failed or given-up load leaves its file open on the fresh channels.
void CloseEveryChannel(seqio::Channels& channels) {
  try {
    channels.CloseFile({});
  } catch (const base::RunTimeError&) {
    // The load has failed already; its own error is the one to show.
  }
}

}  // namespace

SeriesReload ReloadAllSeries(console::Console& console, host::Files& files, const std::function<bool()>& cut_short) {
  const KeptCallSite kept;
  ReloadFiles reload_files(files, cut_short);
  seqio::Channels channels(reload_files);
  frame::Services services{console, channels};
  ProcedureCalls calls(services);
  SeriesReload reload;
  try {
    LoadAllSeries(calls, reload.quotes);
    ScalePrices(reload.quotes);
  } catch (const base::RunTimeError& error) {
    // Only here is a run-time error not the end of the program: the board goes on
    // with the values it has.
    CloseEveryChannel(channels);
    reload.outcome = SeriesReload::Outcome::kFailed;
    reload.failure_line = UpdateFailureLine(error.number, reload_files.last_name());
  } catch (const LoadCutShort&) {
    CloseEveryChannel(channels);
    reload.outcome = SeriesReload::Outcome::kCutShort;
  }
  if (reload.outcome != SeriesReload::Outcome::kLoaded) reload.quotes = Quotes{};
  return reload;
}

std::string UpdateFailureLine(int error_number, std::string_view file_name) {
  std::string line = "Update failed: ";
  line += frame::MessageText(error_number);
  if (!file_name.empty()) {
    line += " in ";
    line += file_name;
  }
  // Row 25 must not wrap: a line ended there would scroll the board.
  if (line.size() > console::Screen::kWidth) line.resize(console::Screen::kWidth);
  return line;
}

}  // namespace board
