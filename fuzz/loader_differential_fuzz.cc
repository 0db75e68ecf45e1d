// Loads the six series from arbitrary bytes twice, once passing over the records
// that cannot matter and once reading every record: both must end with the same
// error at the same address, the same host reads and the same bits in every field.
// The input holds the files one after another, split at "\xFE\xFF"; its first byte
// sets how many bytes each host read returns, so records straddle the reads.
//
//   CXX=clang++ cmake -S . -B build-fuzz -DQTBOARD_FUZZ=ON -DBUILD_TESTING=OFF
//   cmake --build build-fuzz --target loader_differential_fuzz
//   build-fuzz/fuzz/loader_differential_fuzz fuzz/corpus/loader_differential_fuzz -max_total_time=600

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/run_time_error.h"
#include "board/procedure_calls.h"
#include "board/quote_loading.h"
#include "console/console.h"
#include "frame/program.h"
#include "seqio/channels.h"
#include "seqio/superseded_records.h"
#include "testing/fake_host.h"

namespace {

constexpr std::array<const char*, 6> kPaths{"C:\\SP.ASC", "C:\\TS.ASC", "C:\\TB.ASC",
                                            "C:\\TR.ASC", "C:\\ED.ASC", "C:\\MB.ASC"};

struct Loaded {
  std::optional<base::RunTimeError> error;
  std::array<std::uint32_t, 42> field_bits{};
  int host_reads = 0;
};

Loaded Load(const std::vector<std::string_view>& contents, std::size_t read_size,
            seqio::Channels::RecordSkipping skipping) {
  // A file the input does not reach is missing.
  testing_host::FakeFiles files;
  for (std::size_t file = 0; file < contents.size(); ++file) files.files[kPaths[file]] = contents[file];
  files.largest_read = read_size;
  testing_host::FakeStandardHandles standard;
  console::Console console(console::Routes{standard});
  seqio::Channels channels(files, skipping);
  frame::Services services{console, channels};
  board::ProcedureCalls calls(services);
  board::Quotes quotes;
  Loaded loaded;
  try {
    board::LoadAllSeries(calls, quotes);
  } catch (const base::RunTimeError& error) {
    loaded.error = error;
  }
  std::size_t at = 0;
  for (const board::Series* s : {&quotes.sp, &quotes.ts, &quotes.tb, &quotes.tr, &quotes.ed, &quotes.mb}) {
    for (const float field : {s->date, s->open, s->high, s->low, s->close, s->volume, s->open_interest}) {
      loaded.field_bits[at++] = std::bit_cast<std::uint32_t>(field);
    }
  }
  loaded.host_reads = files.host_reads;
  return loaded;
}

bool SameError(const std::optional<base::RunTimeError>& a, const std::optional<base::RunTimeError>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->number == b->number && a->location == b->location);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // 1 to 127 bytes a read, or all that the block takes.
  const std::size_t read_size = (data[0] & 0x7F) == 0 ? std::size_t{1} << 20 : data[0] & 0x7Fu;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<std::string_view> contents;
  for (std::size_t split; contents.size() < kPaths.size() - 1 && (split = input.find("\xFE\xFF")) != input.npos;) {
    contents.push_back(input.substr(0, split));
    input.remove_prefix(split + 2);
  }
  contents.push_back(input);

  const Loaded fast = Load(contents, read_size, seqio::Channels::RecordSkipping::kAllowed);
  const Loaded exact = Load(contents, read_size, seqio::Channels::RecordSkipping::kNever);
  if (!SameError(fast.error, exact.error)) std::abort();
  if (fast.field_bits != exact.field_bits) std::abort();
  if (fast.host_reads != exact.host_reads) std::abort();

  // The vector scan and the byte-at-a-time scan of the same bytes agree.
  for (const std::string_view file : contents) {
    for (int fields = 1; fields <= 8; ++fields) {
      if (seqio::SupersededRecordsLength(file, fields) != seqio::SupersededRecordsLengthByteAtATime(file, fields)) {
        std::abort();
      }
    }
  }
  return 0;
}
