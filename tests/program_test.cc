#include "frame/program.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "board/procedure_calls.h"
#include "host/posix_host.h"
#include "support/child_process.h"

namespace {

using testing_host::RunInChild;
using testing_host::RunProgram;

const std::string kQuitLine = std::string(38, ' ') + "<Q>uit\r\n";

TEST(RedirectedProgram, WritesTheQuitLineOncePerKeyUntilQ) {
  const struct {
    std::string keys;
    int quit_lines;
  } cases[] = {{"Q", 1}, {"q", 1}, {"xQ", 2}, {std::string("\0\x1bq", 3), 3}, {"", 1}, {"abc", 4}};
  for (const auto& t : cases) {
    const auto result = RunProgram(t.keys, QTBOARD_SOURCE_DIR "/examples");
    EXPECT_EQ(result.exit_code, 0);
    std::string expected;
    for (int i = 0; i < t.quit_lines; ++i) expected += kQuitLine;
    // The board's own lines stand before the quit line; the quit loop's bytes end the output.
    EXPECT_TRUE(result.output.ends_with(expected)) << "keys " << testing::PrintToString(t.keys);
    EXPECT_FALSE(result.output.ends_with(kQuitLine + expected)) << "keys " << testing::PrintToString(t.keys);
  }
}

TEST(RedirectedProgram, AFatalErrorWritesOneReportLineAndExitsWithoutWaiting) {
  const auto result = RunInChild([] {
    host::PosixHost host;
    return frame::RunProgram(host, [](frame::Services& services) {
      board::ProcedureCalls calls(services);
      calls.WriteText("drawn", console::Ending::kEndOfLine);
      calls.MoveCursor(26, 1);
      calls.WriteText("never", console::Ending::kEndOfLine);
    });
  });
  EXPECT_EQ(result.exit_code, 0);
  const std::regex expected("drawn\r\n\r\nIllegal function call in module QTBOARD  at address 2C4E:[0-9A-F]{4}\r\n");
  EXPECT_TRUE(std::regex_match(result.output, expected)) << testing::PrintToString(result.output);
}

TEST(RedirectedProgram, TheAddressIsStableFromRunToRunAndDiffersBetweenCallSites) {
  const auto run = [](int site) {
    return RunInChild([site] {
             host::PosixHost host;
             return frame::RunProgram(host, [site](frame::Services& services) {
               board::ProcedureCalls calls(services);
               if (site == 0) calls.MoveCursor(0, 1);
               if (site == 1) calls.MoveCursor(0, 1);
             });
           })
        .output;
  };
  EXPECT_EQ(run(0), run(0));
  EXPECT_NE(run(0), run(1));
}

}  // namespace
