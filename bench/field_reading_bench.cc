/*
 * Measures how fast quote records are read and turned into numbers. One record is repeated into an
 * in-memory file of about 8 MiB, which each pass reads through fresh channels. The benchmarks
 * differ only in the record's shape, so their rates can be compared.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "seqio/channels.h"
#include "testing/fake_host.h"
#include "testing/quote_file_reading.h"
#include "testing/series_files.h"

namespace {

// Adds whole records only, so the result may run past `bytes`: the 42-byte typical record gives
// 199729 records, 10 bytes over 8 MiB. An empty record would never end the loop.
std::string RepeatedRecords(std::string_view record, std::size_t bytes) {
  std::string contents;
  while (contents.size() < bytes) contents += record;
  return contents;
}

// Reads every record of the file the way the board loads a series.
void ReadWholeFile(benchmark::State& state, std::string_view record) {
  testing_host::FakeFiles files;
  files.files[testing_host::SeriesPath(0)] = RepeatedRecords(record, std::size_t{8} << 20);
  std::size_t fields = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    seqio::Channels channels(files);
    float sum = 0;
    testing_host::ReadQuoteFile(channels, testing_host::kSeriesFileNames[0], 1, [&](float field) {
      sum += field;
      ++fields;
    });
    // Keeps the sum in use, so the compiler cannot drop the additions behind it.
    benchmark::DoNotOptimize(sum);
    bytes += std::size_t{8} << 20;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(fields));
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_QuoteRecords(benchmark::State& state) { ReadWholeFile(state, "940615,98.50,98.75,98.25,98.60,1234,5678\r\n"); }
BENCHMARK(BM_QuoteRecords);

void BM_LongDecimals(benchmark::State& state) {
  ReadWholeFile(state, "19940615.123456789,3.14159265358979323846,1E38,2.5E-30,-0.000123,7,8\r\n");
}
BENCHMARK(BM_LongDecimals);

void BM_HexAndSpaces(benchmark::State& state) {
  ReadWholeFile(state, "  &H1F   &O17 , &HFFFF& ,  12  ,  n/a , 5% , 6\r\n");
}
BENCHMARK(BM_HexAndSpaces);

}  // namespace
