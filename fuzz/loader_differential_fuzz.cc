// Loads the six series from arbitrary bytes twice, once passing over the records
// that cannot matter and once reading every record: both must end with the same
// error at the same address, the same host reads and the same bits in every field.
// Each file is also read field by field both ways a field can be read, cut and
// converted in one pass over the buffered bytes or cut a byte at a time and then
// converted: the same values, errors and host reads again; every field that the
// record scan takes for sure must read without error and end where it said; and
// every form of the scan for plain records must pass over what the one a byte at
// a time does, never more than the scan a field at a time would.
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
#include "board/quotes.h"
#include "seqio/channels.h"
#include "seqio/field_cutter.h"
#include "seqio/field_reader.h"
#include "seqio/field_text.h"
#include "seqio/number_conversion.h"
#include "seqio/plain_records.h"
#include "seqio/read_block.h"
#include "seqio/record_runs.h"
#include "seqio/safe_fields.h"
#include "testing/board_loading.h"
#include "testing/fake_host.h"
#include "testing/series_files.h"

namespace {

struct Loaded {
  std::optional<base::RunTimeError> error;
  std::array<std::uint32_t, 42> field_bits{};
  int host_reads = 0;
};

Loaded Load(const std::vector<std::string_view>& contents, std::size_t read_size,
            seqio::Channels::RecordSkipping skipping) {
  // A file the input does not reach is missing.
  testing_host::FakeFiles files;
  for (std::size_t file = 0; file < contents.size(); ++file)
    files.files[testing_host::SeriesPath(file)] = contents[file];
  files.largest_read = read_size;
  const testing_host::BoardLoad load = testing_host::LoadBoardSeries(files, skipping);
  const board::Quotes& quotes = load.quotes;
  Loaded loaded;
  loaded.error = load.error;
  std::size_t at = 0;
  for (const board::Series* s : {&quotes.sp, &quotes.ts, &quotes.tb, &quotes.tr, &quotes.ed, &quotes.mb}) {
    for (const float field : {s->date, s->open, s->high, s->low, s->close, s->volume, s->open_interest}) {
      loaded.field_bits[at++] = std::bit_cast<std::uint32_t>(field);
    }
  }
  loaded.host_reads = files.host_reads;
  return loaded;
}

// Every field of a file in turn, until its end or the first error.
struct FieldsRead {
  std::vector<std::uint32_t> bits;
  seqio::ConversionError conversion_error = seqio::ConversionError::kNone;
  std::optional<base::ErrorNumber> raised;
  int host_reads = 0;
  friend bool operator==(const FieldsRead&, const FieldsRead&) = default;
};

enum class FieldReading { kOnePass, kByteAtATime };

FieldsRead ReadFields(std::string_view file, std::size_t read_size, FieldReading reading) {
  constexpr const char* kPath = "C:\\FIELDS.ASC";
  testing_host::FakeFiles files;
  files.files[kPath] = file;
  files.largest_read = read_size;
  seqio::ReadBlock block(files, files.OpenForReading(kPath).handle);
  seqio::FieldText text;
  FieldsRead read;
  try {
    while (!block.AtEnd()) {
      seqio::Conversion field{};
      if (reading == FieldReading::kOnePass) {
        field = seqio::ReadField(block, text);
      } else {
        seqio::CutField(block, text);
        field = seqio::ConvertField(text.view());
      }
      if (field.error != seqio::ConversionError::kNone) {
        read.conversion_error = field.error;
        break;
      }
      read.bits.push_back(std::bit_cast<std::uint32_t>(field.value));
    }
  } catch (const base::RunTimeError& error) {
    read.raised = static_cast<base::ErrorNumber>(error.number);
  }
  read.host_reads = files.host_reads;
  return read;
}

// Reads a file whole in one host read, field by field, holding each field that
// SafeFieldEnd vouches for to its word.
void CheckSafeFields(std::string_view file) {
  constexpr const char* kPath = "C:\\SAFE.ASC";
  const std::string_view before_ctrl_z = file.substr(0, file.find('\x1A'));
  testing_host::FakeFiles files;
  files.files[kPath] = file;
  seqio::ReadBlock block(files, files.OpenForReading(kPath).handle);
  seqio::FieldText text;
  const auto position = [&] { return before_ctrl_z.size() - block.Buffered().size(); };
  std::size_t safe_end = std::string_view::npos;
  try {
    while (!block.AtEnd()) {  // the first call fills the block
      safe_end = seqio::SafeFieldEnd(before_ctrl_z, position());
      const seqio::Conversion field = seqio::ReadField(block, text);
      if (safe_end == std::string_view::npos) {
        if (field.error != seqio::ConversionError::kNone) return;
        continue;
      }
      if (field.error != seqio::ConversionError::kNone || position() != safe_end) std::abort();
    }
  } catch (const base::RunTimeError&) {
    if (safe_end != std::string_view::npos) std::abort();  // only a field turned down may fail
  }
}

// The scans for plain records of `file`, held to each other and to the safe fields.
void CheckPlainScans(std::string_view file) {
  for (int fields = 1; fields <= 8; ++fields) {
    const std::size_t plain = seqio::SupersededPlainRecordsLength(file, fields, seqio::PlainScan::kByteAtATime);
    for (const seqio::PlainScan scan : seqio::PlainScansHere()) {
      if (seqio::SupersededPlainRecordsLength(file, fields, scan) != plain) std::abort();
    }
    const std::size_t safe = seqio::LastRecordOfRun(0, [&](std::size_t at) {
      for (int field = 0; field < fields && at != seqio::kNoWholeRecord; ++field) at = seqio::SafeFieldEnd(file, at);
      return at;
    });
    if (plain > safe) std::abort();
  }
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
  for (std::size_t split;
       contents.size() < testing_host::kSeriesFileNames.size() - 1 && (split = input.find("\xFE\xFF")) != input.npos;) {
    contents.push_back(input.substr(0, split));
    input.remove_prefix(split + 2);
  }
  contents.push_back(input);

  const Loaded fast = Load(contents, read_size, seqio::Channels::RecordSkipping::kAllowed);
  const Loaded exact = Load(contents, read_size, seqio::Channels::RecordSkipping::kNever);
  if (!SameError(fast.error, exact.error)) std::abort();
  if (fast.field_bits != exact.field_bits) std::abort();
  if (fast.host_reads != exact.host_reads) std::abort();

  for (const std::string_view file : contents) {
    if (ReadFields(file, read_size, FieldReading::kOnePass) !=
        ReadFields(file, read_size, FieldReading::kByteAtATime)) {
      std::abort();
    }
    if (file.size() < seqio::ReadBlock::kHostReadSize) CheckSafeFields(file);
    CheckPlainScans(file);
  }
  return 0;
}
