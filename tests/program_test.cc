/*
 * Runs the board program in child processes and checks the text it writes when output does not go
 * to a screen. One test feeds keys and counts the quit lines that end the output; another makes a
 * drawing call fail and matches the whole report. The last runs the built binary on drives that
 * lack series files and compares the addresses it reports.
 */
#include "frame/program.h"

#include <gtest/gtest.h>

#include <regex>
#include <span>
#include <string>

#include "host/posix_host.h"
#include "support/child_process.h"
#include "support/temp_directory.h"
#include "testing/series_files.h"

namespace {

using testing_host::RunInChild;
using testing_host::RunProgram;

const std::string kQuitLine = std::string(38, ' ') + "<Q>uit\r\n";

TEST(RedirectedProgram, WritesTheQuitLineOncePerKeyUntilQ) {
  const struct {
    std::string keys;
    // One quit line comes first and another after a key that does not quit: xQ gives 1 + 1 = 2,
    // and abc gives 1 + 3 = 4 before the input runs out.
    int quit_lines;
  } cases[] = {{"Q", 1}, {"q", 1}, {"xQ", 2}, {std::string("\0\x1bq", 3), 3}, {"", 1}, {"abc", 4}};
  for (const auto& t : cases) {
    const auto result = RunProgram(t.keys, QTBOARD_SOURCE_DIR "/examples");
    EXPECT_EQ(result.exit_code, 0);
    std::string expected;
    for (int i = 0; i < t.quit_lines; ++i) expected += kQuitLine;
    // The board's own lines stand before the quit line; the quit loop's bytes end the output.
    EXPECT_TRUE(result.output.ends_with(expected)) << "keys " << testing::PrintToString(t.keys);
    // The check above would also pass with one quit line too many, so a further one in front is
    // ruled out here.
    EXPECT_FALSE(result.output.ends_with(kQuitLine + expected)) << "keys " << testing::PrintToString(t.keys);
  }
}

TEST(RedirectedProgram, AFatalErrorWritesOneReportLineAndExitsWithoutWaiting) {
  const auto result = RunInChild([] {
    host::PosixHost host;
    return frame::RunProgram(host, [](frame::Services& services) {
      services.console.WriteText("drawn", console::Ending::kEndOfLine);
      // Row 26 lies below the last screen row, so this call raises the error and the next text is
      // not written.
      services.console.MoveCursor(26, 1);
      services.console.WriteText("never", console::Ending::kEndOfLine);
    });
  });
  EXPECT_EQ(result.exit_code, 0);
  const std::regex expected("drawn\r\n\r\nIllegal function call in module QTBOARD  at address 2C4E:[0-9A-F]{4}\r\n");
  EXPECT_TRUE(std::regex_match(result.output, expected)) << testing::PrintToString(result.output);
}

// The program itself, with one series file missing at a time.
TEST(RedirectedProgram, TheAddressIsStableFromRunToRunAndDiffersBetweenCallSites) {
  testing_host::TempDirectory sp_missing;
  testing_host::TempDirectory tb_missing;
  // With the first two files there, this drive fails at the third, TB.ASC; the empty drive fails
  // at SP.ASC.
  for (const std::string_view name : std::span(testing_host::kSeriesFileNames).first(2)) {
    tb_missing.Write(name, "940615,1,2,3,4,5,6\r\n");
  }
  const auto report = [](const testing_host::TempDirectory& drive) {
    return testing_host::RunBinaryInChild(drive.path(), QTBOARD_BINARY).output;
  };
  EXPECT_TRUE(report(sp_missing).starts_with("\r\nFile not found in module QTBOARD  at address "));
  EXPECT_EQ(report(sp_missing), report(sp_missing));
  EXPECT_EQ(report(tb_missing), report(tb_missing));
  EXPECT_NE(report(sp_missing), report(tb_missing));
}

}  // namespace
