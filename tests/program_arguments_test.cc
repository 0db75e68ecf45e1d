// The program's command line, as a host passes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/command_line.h"
#include "support/child_process.h"

namespace {

using testing_host::RunProgramWithArguments;

// The compiler joins the two literals into one path, so the examples are found whatever directory
// the tests run from.
const char* const kExamples = QTBOARD_SOURCE_DIR "/examples";

TEST(ProgramArguments, HelpAndVersionGoToStandardOutputAndDrawNothing) {
  const auto help = RunProgramWithArguments({"--help"}, "q", kExamples);
  EXPECT_EQ(help.exit_code, 0);
  // Comparing the whole output, not searching in it, is what proves that no screen was drawn.
  EXPECT_EQ(help.output, frame::UsageText());
  EXPECT_EQ(help.error_output, "");

  // The bare 7 comes first to show that an argument before the option does not hide it.
  const auto version = RunProgramWithArguments({"7", "--version"}, "q", kExamples);
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.output, frame::VersionText());
  EXPECT_EQ(version.error_output, "");
}

TEST(ProgramArguments, AFaultyOptionIsOneLineOnStandardErrorExit2AndNothingDrawn) {
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"--bogus"}, "qtboard: unknown option '--bogus'; see 'qtboard --help'\n"},
      {{"1", "--idle"}, "qtboard: option '--idle' needs a number of minutes such as 5 or 0.5; see 'qtboard --help'\n"},
      {{"--emulation", "vt100", "--help"},
       "qtboard: option '--emulation' takes ansi or ascii, not 'vt100'; see 'qtboard --help'\n"},
  };
  // In the last case the bad value wins over the --help after it: exit code 2 and no usage text.
  for (const auto& t : cases) {
    const auto run = RunProgramWithArguments(t.arguments, "q", kExamples);
    EXPECT_EQ(run.exit_code, 2) << t.message;
    EXPECT_EQ(run.output, "") << t.message;
    EXPECT_EQ(run.error_output, t.message);
  }
}

TEST(ProgramArguments, ANodeNumberChangesNothing) {
  const auto without = testing_host::RunProgram("xq", kExamples);
  const auto with_node = RunProgramWithArguments({"1"}, "xq", kExamples);
  EXPECT_EQ(with_node.exit_code, 0);
  // The two runs must match byte for byte; the search below makes sure that they are not equal
  // merely because both are empty.
  EXPECT_EQ(with_node.output, without.output);
  EXPECT_NE(with_node.output.find("<Q>uit"), std::string::npos);
  EXPECT_EQ(with_node.error_output, "");
}

}  // namespace
