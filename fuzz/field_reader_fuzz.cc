// Reads an arbitrary file the way the board reads a quote series: no input may
// crash, hang or read out of bounds, and every failure is one of the reader's own.
//
//   cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DQTBOARD_FUZZ=ON -DBUILD_TESTING=OFF
//   cmake --build build-fuzz --target field_reader_fuzz && build-fuzz/fuzz/field_reader_fuzz -max_total_time=60

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "base/run_time_error.h"
#include "host/files.h"
#include "seqio/channels.h"

namespace {

// One file in memory, whatever its name.
class OneFile final : public host::Files {
 public:
  OneFile(const std::uint8_t* data, std::size_t size) : data_(data, size) {}

  char CurrentDrive() override { return 'C'; }
  std::optional<std::string> CurrentDirectory(char) override { return std::string(); }
  OpenResult OpenForReading(std::string_view) override { return {OpenStatus::kOpened, 3}; }
  ReadResult Read(int, std::span<std::uint8_t> into) override {
    const std::size_t count = std::min(into.size(), data_.size() - position_);
    std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(position_), count, into.begin());
    position_ += count;
    return {false, count};
  }
  bool Close(int) override { return true; }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t position_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  OneFile file(data, size);
  seqio::Channels channels(file);
  try {
    channels.OpenInput("SP.ASC", 1);
    while (!channels.AtEndOfFile(1)) {
      channels.BeginRead(1);
      for (int field = 0; field < 7; ++field) channels.ReadNumberField();
      channels.EndRead();
    }
    channels.CloseFile({});
  } catch (const base::RunTimeError& error) {
    if (error.number != 6 && error.number != 13 && error.number != 62) std::abort();
  }
  return 0;
}
