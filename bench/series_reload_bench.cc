#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "base/run_time_error.h"
#include "board/live_board.h"
#include "board/series_reload.h"
#include "console/console.h"
#include "seqio/channels.h"
#include "testing/fake_host.h"
#include "testing/fake_series_watcher.h"
#include "testing/series_files.h"

namespace {

long PeakResidentKib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Six files of `records` records each, the last one's close price `close`.
void WriteSeries(testing_host::FakeFiles& files, int records, int close) {
  std::string contents;
  for (int n = 0; n < records; ++n) contents += "940615,98.50,98.75,98.25,98.60,1234,5678\r\n";
  contents += "940616,98.50,98.75,98.25," + std::to_string(close) + ",1234,5678\r\n";
  for (const std::string& path : testing_host::SeriesPaths()) files.files[path] = contents;
}

// A reload that changes a close price each time and draws the board again from
// it, as the key wait would make it. The peak resident growth over the whole run
// says whether memory stays flat over many loads.
void BM_ReloadAndRedraw(benchmark::State& state) {
  testing_host::FakeFiles files;
  testing_host::FakeStandardHandles standard;
  testing_host::FakeDisplay display;
  console::Console console(console::Routes{standard, &display});
  seqio::Channels channels(files);
  frame::Services services{console, channels};
  testing_host::FakeSeriesWatcher watcher;
  board::LiveBoard live(services, files, watcher, board::Quotes{});
  const int records = static_cast<int>(state.range(0));
  WriteSeries(files, records, 0);
  const long peak_before = PeakResidentKib();
  int close = 0;
  for (auto _ : state) {
    state.PauseTiming();
    WriteSeries(files, records, ++close % 2 == 0 ? 9860 : 9870);
    files.opened.clear();  // the fake's own record of opens would grow
    watcher.due = true;
    state.ResumeTiming();
    if (!live.ReloadIfDue(board::LiveBoard::Clock::now())) state.SkipWithError("the reload drew nothing");
  }
  state.counters["peak_growth_kib"] = static_cast<double>(PeakResidentKib() - peak_before);
}

// The load alone, for a file that fails: the channels it leaves open are closed.
void BM_FailedReload(benchmark::State& state) {
  testing_host::FakeFiles files;
  WriteSeries(files, 1, 9860);
  files.files["C:\\MB.ASC"] += "940617,98.50";
  testing_host::FakeStandardHandles standard;
  console::Console console(console::Routes{standard});
  const long peak_before = PeakResidentKib();
  for (auto _ : state) {
    const board::SeriesReload reload = board::ReloadAllSeries(console, files, {});
    if (reload.outcome != board::SeriesReload::Outcome::kFailed) state.SkipWithError("the reload did not fail");
    benchmark::DoNotOptimize(reload.failure_line);
    files.opened.clear();
  }
  if (files.open_count() != 0) state.SkipWithError("a failed reload left a file open");
  state.counters["peak_growth_kib"] = static_cast<double>(PeakResidentKib() - peak_before);
}

BENCHMARK(BM_ReloadAndRedraw)->Arg(1)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FailedReload)->Unit(benchmark::kMicrosecond);

}  // namespace
