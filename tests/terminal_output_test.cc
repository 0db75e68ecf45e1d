// The bytes a whole run sends to a terminal, on a pseudo-terminal of 80 x 25.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/pseudo_terminal_run.h"
#include "support/temp_directory.h"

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
// raw, the characters as the locale takes them (a charset without box lines
// gets "-" for the rules), and each line end one CR LF on the screen, though
// the terminal turns a line feed into CR LF itself.
TEST(TerminalOutput, ATerminalThatCannotPlaceTheCursorGetsPlainLines) {
  const testing_host::TempDirectory locales;
  const std::filesystem::path latin1 = locales.path() / "en_US.ISO-8859-1";
  std::system(("localedef -i en_US -f ISO-8859-1 '" + latin1.string() + "' >/dev/null 2>&1").c_str());
  ASSERT_TRUE(std::filesystem::exists(latin1 / "LC_CTYPE"));
  const struct {
    const char* locale;
    std::string rule;
  } cases[] = {{"C.UTF-8", "\u2500"}, {"C", "\xC4"}, {"en_US.ISO-8859-1", "-"}};
  for (const auto& t : cases) {
    const PseudoTerminalRun run =
        RunOnPseudoTerminal(QTBOARD_SOURCE_DIR "/examples",
                            {"PATH=/usr/bin:/bin", "TERM=dumb", "LOCPATH=" + locales.path().string(),
                             std::string("LANG=") + t.locale, std::string("LC_ALL=") + t.locale},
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

// vt100 holds the line itself (xon), so the delays its entry names are not
// sent; adm3a's clear has one it must have ("/"), as padding at the line's speed.
TEST(TerminalOutput, PaddingGoesOnlyWhereTerminfoAsksForIt) {
  const PseudoTerminalRun vt100 = RunWith({"TERM=vt100"});
  ASSERT_TRUE(vt100.saw_marker) << testing::PrintToString(vt100.transcript);
  EXPECT_EQ(vt100.transcript.find('\0'), std::string::npos) << testing::PrintToString(vt100.transcript);
  EXPECT_NE(vt100.transcript.find(kTitle), std::string::npos);

  // Without an erase to the end of the line, the blank screen of the end is still one clear.
  const PseudoTerminalRun adm3a = RunWith({"TERM=adm3a"});
  ASSERT_TRUE(adm3a.saw_marker) << testing::PrintToString(adm3a.transcript);
  EXPECT_EQ(adm3a.exit_code, 0);
  const std::string end = adm3a.transcript.substr(adm3a.transcript.rfind("<Q>uit") + 6);
  ASSERT_TRUE(end.starts_with("\r\n\032")) << testing::PrintToString(end);
  EXPECT_GT(end.size(), 3u);
  EXPECT_EQ(end.find_first_not_of('\0', 3), std::string::npos) << testing::PrintToString(end);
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
