#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/child_process.h"
#include "support/temp_directory.h"
#include "testing/series_files.h"

namespace {

constexpr std::size_t kMebibyte = std::size_t{1} << 20;
constexpr long kAllowedGrowthKib = 4 * 1024;

void WriteSeriesFiles(const testing_host::TempDirectory& drive) {
  for (const std::string_view name : testing_host::kSeriesFileNames) {
    drive.Write(name, "940615,98.50,98.75,98.25,98.60,1234,5678\r\n");
  }
}

// SP.ASC as one field of `size` bytes, then six short ones.
void WriteEndlessField(const std::filesystem::path& file, std::size_t size) {
  std::ofstream out(file, std::ios::binary);
  const std::string chunk(kMebibyte, 'x');
  out << "98.5";
  for (std::size_t written = 0; written < size; written += chunk.size()) out << chunk;
  out << ",98.75,98.25,98.60,1234,5678,7\r\n";
  ASSERT_TRUE(out.good());
}

TEST(BoundedMemory, AnEndlessFieldLoadsInTheFootprintOfASmallFile) {
  testing_host::TempDirectory drive;
  WriteSeriesFiles(drive);
  const testing_host::ChildOutcome small = testing_host::RunBinaryInChild(drive.path(), QTBOARD_BINARY);
  ASSERT_EQ(small.exit_code, 0);
  ASSERT_NE(small.output.find("<Q>uit"), std::string::npos) << small.output;

  WriteEndlessField(drive.path() / "SP.ASC", 200 * kMebibyte);
  const testing_host::ChildOutcome large = testing_host::RunBinaryInChild(drive.path(), QTBOARD_BINARY);
  std::filesystem::remove(drive.path() / "SP.ASC");
  ASSERT_EQ(large.exit_code, 0);
  // Loaded in full: the board's quit line came, no error report.
  ASSERT_NE(large.output.find("<Q>uit"), std::string::npos) << large.output.substr(0, 200);
  EXPECT_EQ(large.output.find(" in module "), std::string::npos) << large.output.substr(0, 200);
  EXPECT_LT(large.peak_resident_kib, small.peak_resident_kib + kAllowedGrowthKib)
      << "small file: " << small.peak_resident_kib << " KiB, large file: " << large.peak_resident_kib << " KiB";
}

}  // namespace
