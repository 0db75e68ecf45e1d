/*
 * Loads the six series through the board's own loading procedure and checks which record each
 * series ends up with, in what order files are opened and what remains after an error. The fixture
 * joins fake files, channels and services as the program would and keeps the quotes after a failed
 * load, so partly filled series can be inspected. The last test runs the whole program, first
 * inside the test and then as a binary, and expects the same report from both.
 */
#include "board/quote_loading.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/procedure_level.h"
#include "base/run_time_error.h"
#include "board/board_driver.h"
#include "board/procedure_calls.h"
#include "console/console.h"
#include "frame/program.h"
#include "seqio/channels.h"
#include "support/child_process.h"
#include "support/expected_report.h"
#include "support/temp_directory.h"
#include "testing/fake_host.h"
#include "testing/series_files.h"

namespace {

using testing_host::FakeFiles;

// Lists the fields in the order they stand in a record, so a result can be compared with the line
// of the file.
std::vector<float> FieldsOf(const board::Series& s) {
  return {s.date, s.open, s.high, s.low, s.close, s.volume, s.open_interest};
}

// The six series files, each holding two records whose numbers tell the file apart.
void WriteAllSeries(FakeFiles& files) {
  const std::array<std::string, 6> paths = testing_host::SeriesPaths();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // For the first file n is 1 and the second record reads 91,11,21,31,41,51,61. The first record
    // is all ones, so a load that stopped there would show.
    const std::string n = std::to_string(i + 1);
    files.files[paths[i]] =
        "1,1,1,1,1,1,1\r\n9" + n + ",1" + n + ",2" + n + ",3" + n + ",4" + n + ",5" + n + ",6" + n + "\r\n";
  }
}

// Loads the series with the fake files the way the board driver does.
class QuoteLoadingTest : public testing::Test {
 protected:
  // Turns a thrown run-time error into a value. The quotes keep whatever was stored before the
  // error, which the tests below rely on.
  std::optional<base::RunTimeError> Load() {
    try {
      board::LoadAllSeries(calls_, quotes_);
    } catch (const base::RunTimeError& error) {
      return error;
    }
    return std::nullopt;
  }

  // Each member is built from those above it, down to the calls and quotes that LoadAllSeries is
  // given.
  testing_host::FakeStandardHandles standard_;
  console::Console console_{console::Routes{standard_}};
  FakeFiles files_;
  seqio::Channels channels_{files_};
  frame::Services services_{console_, channels_};
  board::ProcedureCalls calls_{services_};
  board::Quotes quotes_;
};

TEST_F(QuoteLoadingTest, KeepsTheLastRecordOfEachFileInItsSeries) {
  WriteAllSeries(files_);
  ASSERT_FALSE(Load().has_value());
  const std::array<std::string, 6> in_loading_order = testing_host::SeriesPaths();
  // The order of opening is part of the behaviour: it decides which missing file is reported
  // first.
  EXPECT_EQ(files_.opened, std::vector<std::string>(in_loading_order.begin(), in_loading_order.end()));
  EXPECT_EQ(FieldsOf(quotes_.sp), (std::vector<float>{91, 11, 21, 31, 41, 51, 61}));
  EXPECT_EQ(FieldsOf(quotes_.ts), (std::vector<float>{92, 12, 22, 32, 42, 52, 62}));
  EXPECT_EQ(FieldsOf(quotes_.tb), (std::vector<float>{93, 13, 23, 33, 43, 53, 63}));
  EXPECT_EQ(FieldsOf(quotes_.tr), (std::vector<float>{94, 14, 24, 34, 44, 54, 64}));
  EXPECT_EQ(FieldsOf(quotes_.ed), (std::vector<float>{95, 15, 25, 35, 45, 55, 65}));
  EXPECT_EQ(FieldsOf(quotes_.mb), (std::vector<float>{96, 16, 26, 36, 46, 56, 66}));
  EXPECT_EQ(files_.open_count(), 0);
}

// No record is read from an empty file, so its series keeps the zeros it started with. This is no
// error, and TR, loaded after it, still gets its values.
TEST_F(QuoteLoadingTest, AnEmptyFileLeavesItsSeriesAtZero) {
  WriteAllSeries(files_);
  files_.files["C:\\TB.ASC"] = "";
  ASSERT_FALSE(Load().has_value());
  EXPECT_EQ(FieldsOf(quotes_.tb), std::vector<float>(7, 0.0f));
  EXPECT_EQ(quotes_.tr.date, 94.0f);
}

// The second record has six fields, and they overwrite the first six of the record before it.
// Reading the seventh fails with 62, so the open interest is still the 7 of the first record: a
// series can hold parts of two records after an error.
TEST_F(QuoteLoadingTest, EachFieldIsStoredAsItIsRead) {
  WriteAllSeries(files_);
  files_.files["C:\\TS.ASC"] = "1,2,3,4,5,6,7\r\n8,9,10,11,12,13\r\n";
  const std::optional<base::RunTimeError> error = Load();
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->number, 62);
  EXPECT_EQ(FieldsOf(quotes_.ts), (std::vector<float>{8, 9, 10, 11, 12, 13, 7}));
}

TEST_F(QuoteLoadingTest, AMissingFileEndsTheLoadingAfterTheFilesBefore) {
  WriteAllSeries(files_);
  files_.files.erase("C:\\TB.ASC");
  const std::optional<base::RunTimeError> tb_missing = Load();
  ASSERT_TRUE(tb_missing.has_value());
  EXPECT_EQ(tb_missing->number, 53);
  // The missing file is in the list because the fake notes the attempt to open it; the three files
  // after it are not tried.
  EXPECT_EQ(files_.opened, (std::vector<std::string>{"C:\\SP.ASC", "C:\\TS.ASC", "C:\\TB.ASC"}));
  // SP.ASC and Ts.ASC were read to their last records.
  EXPECT_EQ(quotes_.sp.open_interest, 61.0f);
  EXPECT_EQ(quotes_.ts.open_interest, 62.0f);

  // A missing SP.ASC fails at another address.
  FakeFiles files;
  seqio::Channels channels(files);
  frame::Services services{console_, channels};
  board::ProcedureCalls calls(services);
  board::Quotes quotes;
  try {
    board::LoadAllSeries(calls, quotes);
    FAIL() << "SP.ASC missing and no error";
  } catch (const base::RunTimeError& sp_missing) {
    EXPECT_EQ(sp_missing.number, 53);
    // The error number is the same for both files, so the location is what tells the failing calls
    // apart.
    EXPECT_NE(sp_missing.location, tb_missing->location);
  }
}

// The whole program with TB.ASC missing: the report and nothing of the board.
TEST(QuoteLoadingProgram, AMissingFileEndsTheProgramBeforeTheBoard) {
  base::CodeLocation tb_site;
  {
    testing_host::FakeHost host;
    WriteAllSeries(host.files_double);
    host.files_double.files.erase("C:\\TB.ASC");
    EXPECT_EQ(frame::RunProgram(host, board::RunEntry), 0);
    // Read directly after the run, while it still names the call that failed on TB.ASC. The binary
    // below must report this same place.
    tb_site = base::CurrentCallSite();
    EXPECT_EQ(host.standard_double.output, testing_host::ExpectedReport("File not found", tb_site));
  }

  testing_host::TempDirectory drive;
  drive.Write("SP.ASC", "940615,98.50,98.75,98.25,98.60,1234,5678\r\n");
  // Written in lower case on purpose: were the name not matched regardless of case, the program
  // would stop here and report another address than that of TB.ASC.
  drive.Write("ts.asc", "940615,98.50,98.75,98.25,98.60,1234,5678\r\n");
  const testing_host::ChildOutcome outcome = testing_host::RunBinaryInChild(drive.path(), QTBOARD_BINARY);
  EXPECT_EQ(outcome.output, testing_host::ExpectedReport("File not found", tb_site));
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.exit_code, 0);
}

}  // namespace
