// The bytes a whole run sends to a terminal, on a pseudo-terminal of 80 x 25.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pseudo_terminal_run.h"

namespace {

using testing_host::PseudoTerminalRun;
using testing_host::RunOnPseudoTerminal;

const std::string kTitle = "Vantrel Quote DOOR Ver. 2.2";

PseudoTerminalRun RunWith(const std::vector<std::string>& environment) {
  std::vector<std::string> full = {"PATH=/usr/bin:/bin", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
  full.insert(full.end(), environment.begin(), environment.end());
  return RunOnPseudoTerminal(QTBOARD_SOURCE_DIR "/examples", full, "<Q>uit", "q");
}

// Every parameter of every SGR sequence (ESC [ ... m) in `bytes`.
std::vector<int> SgrParameters(const std::string& bytes) {
  std::vector<int> parameters;
  for (std::size_t at = bytes.find("\033["); at != std::string::npos; at = bytes.find("\033[", at + 1)) {
    std::size_t end = at + 2;
    while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';')) ++end;
    if (end >= bytes.size() || bytes[end] != 'm') continue;
    int value = 0;
    for (std::size_t i = at + 2; i <= end; ++i) {
      if (bytes[i] == ';' || bytes[i] == 'm') {
        parameters.push_back(value);
        value = 0;
      } else {
        value = value * 10 + (bytes[i] - '0');
      }
    }
  }
  return parameters;
}

bool SetsAColour(int parameter) {
  return (parameter >= 30 && parameter <= 49) || (parameter >= 90 && parameter <= 107);
}

// An optimising terminal library sends this board, start and end included, in
// 1,131 bytes; a tenth more is allowed.
TEST(TerminalOutput, AWholeRunTakesNoMoreBytesThanAnOptimisingLibraryWould) {
  const PseudoTerminalRun run = RunWith({"TERM=xterm-256color"});
  ASSERT_TRUE(run.saw_marker) << testing::PrintToString(run.transcript);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_LE(run.transcript.size(), 1131u * 11 / 10) << testing::PrintToString(run.transcript);
  EXPECT_NE(run.transcript.find(kTitle), std::string::npos);
  // The end: the cursor shown again, as the very last thing.
  EXPECT_TRUE(run.transcript.ends_with("\033[?25h")) << testing::PrintToString(run.transcript);
}

TEST(TerminalOutput, ATerminalWithoutColoursGetsTheTextAndNoColourSequence) {
  for (const char* terminal : {"vt220", "vt100"}) {
    const PseudoTerminalRun run = RunWith({std::string("TERM=") + terminal});
    ASSERT_TRUE(run.saw_marker) << terminal << testing::PrintToString(run.transcript);
    EXPECT_EQ(run.exit_code, 0) << terminal;
    EXPECT_NE(run.transcript.find(kTitle), std::string::npos) << terminal;
    EXPECT_NE(run.transcript.find("4.3977   1.1072"), std::string::npos) << terminal;
    for (const int parameter : SgrParameters(run.transcript)) EXPECT_FALSE(SetsAColour(parameter)) << terminal;
  }
}

// No cursor addressing: plain lines as on redirected output, the keyboard still
// raw, the characters as the locale encodes them, and each line end one CR LF
// on the screen, though the terminal turns a line feed into CR LF itself.
TEST(TerminalOutput, ATerminalThatCannotPlaceTheCursorGetsPlainLines) {
  const struct {
    const char* locale;
    std::string rule;
  } cases[] = {{"C.UTF-8", "\u2500"}, {"C", "\xC4"}};
  for (const auto& t : cases) {
    const PseudoTerminalRun run = RunOnPseudoTerminal(
        QTBOARD_SOURCE_DIR "/examples",
        {"PATH=/usr/bin:/bin", "TERM=dumb", std::string("LANG=") + t.locale, std::string("LC_ALL=") + t.locale},
        "<Q>uit", "q");
    ASSERT_TRUE(run.saw_marker) << t.locale << testing::PrintToString(run.transcript);
    EXPECT_EQ(run.exit_code, 0) << t.locale;
    EXPECT_EQ(run.transcript.find('\033'), std::string::npos) << t.locale << testing::PrintToString(run.transcript);
    std::string rule;
    for (int i = 0; i < 27; ++i) rule += t.rule;
    EXPECT_NE(run.transcript.find("                           " + kTitle + "\r\n" + rule + "\r\n"), std::string::npos)
        << t.locale << testing::PrintToString(run.transcript);
    EXPECT_EQ(run.transcript.find("\r\r"), std::string::npos) << t.locale;
    EXPECT_NE(run.transcript.find("        OPEN          4.3977   1.1072"), std::string::npos) << t.locale;
    // The q was read as a key, not echoed as by a terminal in its usual mode.
    EXPECT_EQ(run.transcript.find('q'), std::string::npos) << t.locale;
  }
}

TEST(TerminalOutput, AnUnknownOrMissingTerminalGetsThePlainAnsiSequences) {
  for (const std::vector<std::string>& environment :
       {std::vector<std::string>{"TERM=no-such-terminal-anywhere"}, std::vector<std::string>{}}) {
    const PseudoTerminalRun run = RunWith(environment);
    ASSERT_TRUE(run.saw_marker) << testing::PrintToString(run.transcript);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.transcript.find("\033[4;28H"), std::string::npos) << testing::PrintToString(run.transcript);
    // Light green as ANSI.SYS knows it: bold green.
    EXPECT_NE(run.transcript.find("\033[32m"), std::string::npos);
    EXPECT_NE(run.transcript.find("\033[1m"), std::string::npos);
  }
}

}  // namespace
