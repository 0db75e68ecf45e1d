// Reads an arbitrary file the way the board reads a quote series: no input may
// crash, hang or read out of bounds, and every failure is one of the reader's own.
//
//   cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DQTBOARD_FUZZ=ON -DBUILD_TESTING=OFF
//   cmake --build build-fuzz --target field_reader_fuzz && build-fuzz/fuzz/field_reader_fuzz -max_total_time=60

#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/run_time_error.h"
#include "seqio/channels.h"
#include "testing/fake_host.h"
#include "testing/quote_file_reading.h"
#include "testing/series_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  testing_host::FakeFiles files;
  files.files[testing_host::SeriesPath(0)].assign(reinterpret_cast<const char*>(data), size);
  seqio::Channels channels(files);
  try {
    testing_host::ReadQuoteFile(channels, testing_host::kSeriesFileNames[0], 1, [](float) {});
  } catch (const base::RunTimeError& error) {
    using base::ErrorNumber;
    if (error.number != base::NumberOf(ErrorNumber::kOverflow) &&
        error.number != base::NumberOf(ErrorNumber::kTypeMismatch) &&
        error.number != base::NumberOf(ErrorNumber::kInputPastEndOfFile))
      std::abort();
  }
  return 0;
}
