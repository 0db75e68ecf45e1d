#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>

#include "seqio/channels.h"

namespace {

// One file in memory, served as the host would serve it.
class MemoryFiles final : public host::Files {
 public:
  explicit MemoryFiles(std::string contents) : contents_(std::move(contents)) {}

  char CurrentDrive() override { return 'C'; }
  std::optional<std::string> CurrentDirectory(char) override { return std::string(); }
  OpenResult OpenForReading(std::string_view) override {
    position_ = 0;
    return {OpenStatus::kOpened, 3};
  }
  ReadResult Read(int, std::span<std::uint8_t> into) override {
    const std::size_t count = std::min(into.size(), contents_.size() - position_);
    std::copy_n(contents_.data() + position_, count, into.data());
    position_ += count;
    return {false, count};
  }
  bool Close(int) override { return true; }

 private:
  std::string contents_;
  std::size_t position_ = 0;
};

std::string RepeatedRecords(std::string_view record, std::size_t bytes) {
  std::string contents;
  while (contents.size() < bytes) contents += record;
  return contents;
}

// Reads every record of the file the way the board loads a series.
void ReadWholeFile(benchmark::State& state, std::string_view record) {
  MemoryFiles files(RepeatedRecords(record, std::size_t{8} << 20));
  std::size_t fields = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    seqio::Channels channels(files);
    channels.OpenInput("SP.ASC", 1);
    float sum = 0;
    while (!channels.AtEndOfFile(1)) {
      channels.BeginRead(1);
      for (int field = 0; field < 7; ++field) sum += channels.ReadNumberField();
      channels.EndRead();
      fields += 7;
    }
    channels.CloseFile({});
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
