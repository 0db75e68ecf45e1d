/*
 * Times the loading of all six series from in-memory files, for several ways of writing the same
 * kind of record. Each benchmark picks a shape and says whether record skipping is allowed. The
 * files are built once, before timing starts, and every pass then loads them anew.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "board/quotes.h"
#include "seqio/channels.h"
#include "testing/board_loading.h"
#include "testing/fake_host.h"
#include "testing/series_files.h"

namespace {

// A lower bound: the last record is added whole, so a file can be slightly longer.
constexpr std::size_t kFileSize = std::size_t{4} << 20;

// Records of one shape, with a few values that change from record to record.
std::string SeriesFile(std::string_view shape) {
  std::string contents;
  // The digits come from n's last two decimal places, so the contents repeat every 100 records.
  for (unsigned n = 0; contents.size() < kFileSize; ++n) {
    std::string record(shape);
    // The first search finds the first '#' and overwrites it, so the second search finds the next
    // one. A shape therefore needs at least two: record 37 of the typical shape gets 98.57 and
    // 98.30.
    record[record.find('#')] = static_cast<char>('0' + n % 10);
    record[record.find('#')] = static_cast<char>('0' + n / 10 % 10);
    contents += record;
  }
  return contents;
}

// The whole load as the board driver makes it, the procedure's calls included: six
// files of `shape`, each of 4 MiB.
void LoadSixFiles(benchmark::State& state, std::string_view shape, seqio::Channels::RecordSkipping skipping) {
  const std::string contents = SeriesFile(shape);
  testing_host::FakeFiles files;
  for (const std::string& path : testing_host::SeriesPaths()) files.files[path] = contents;
  for (auto _ : state) {
    testing_host::BoardLoad load = testing_host::LoadBoardSeries(files, skipping);
    if (load.error) state.SkipWithError("the load failed");
    benchmark::DoNotOptimize(load.quotes);
  }
  // Uses the real file size, not the nominal one, and counts six files a pass.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 6 * contents.size()));
}

constexpr std::string_view kTypical = "940615,98.5#,98.75,98.25,98.#0,1234,5678\r\n";
constexpr std::string_view kSpaces = " 940615 , 98.5# ,98.75,  98.25 ,98.#0 , 1234 ,5678 \r\n";
constexpr std::string_view kExponents = "9.40615E5,9.85#E1,98.75,9.825D1,98.#0e0,1234E0,5.678e+3\r\n";
// The typical values in other bases: &HE5A47 is 940615, &O2322 is 1234, and &13056, octal without
// its letter, is 5678.
constexpr std::string_view kAmpersand = "&HE5A47,98.5#,98.75,98.25,98.#0,&O2322,&13056\r\n";

void BM_LoadTypical(benchmark::State& state) {
  LoadSixFiles(state, kTypical, seqio::Channels::RecordSkipping::kAllowed);
}
// Same data as BM_LoadTypical with skipping turned off, so the gap between the two shows what
// skipping is worth.
void BM_LoadTypicalExactPath(benchmark::State& state) {
  LoadSixFiles(state, kTypical, seqio::Channels::RecordSkipping::kNever);
}
void BM_LoadSpaces(benchmark::State& state) { LoadSixFiles(state, kSpaces, seqio::Channels::RecordSkipping::kAllowed); }
void BM_LoadExponents(benchmark::State& state) {
  LoadSixFiles(state, kExponents, seqio::Channels::RecordSkipping::kAllowed);
}
void BM_LoadAmpersandForms(benchmark::State& state) {
  LoadSixFiles(state, kAmpersand, seqio::Channels::RecordSkipping::kAllowed);
}

BENCHMARK(BM_LoadTypical)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTypicalExactPath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSpaces)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadExponents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAmpersandForms)->Unit(benchmark::kMillisecond);

}  // namespace
