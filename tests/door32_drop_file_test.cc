/*
 * Parses drop files built in memory and checks either the fields taken from them or the refusal
 * line. The base is a valid telnet caller of eleven lines; With replaces one line of it and
 * DropFile joins the lines into the bytes the parser gets. The parser returns a variant holding
 * the drop file or a refusal, and each test picks out the alternative it expects. No file is read
 * from disk, so the path passed in serves only as a name.
 */
#include "frame/door32_drop_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CommType = frame::Door32DropFile::CommType;
using std::chrono::minutes;

// Eleven lines as a host writes them, joined by `line_end`.
std::string DropFile(const std::vector<std::string>& lines, const std::string& line_end = "\r\n") {
  // The last line gets its line end as well; the case without one cuts the final two bytes off
  // again.
  std::string file;
  for (const std::string& line : lines) file += line + line_end;
  return file;
}

const std::vector<std::string> kTelnetCaller = {
    "2", "7", "38400", "Vantrel BBS 1.2", "42", "Ann Smith", "annie", "100", "60", "1", "3"};

// `line` counts from 1, as the refusals do, and has to lie within `lines`; there is no check. The
// vector is taken by value, so kTelnetCaller stays unchanged and calls can be nested to replace
// several lines.
std::vector<std::string> With(std::vector<std::string> lines, std::size_t line, const std::string& text) {
  lines[line - 1] = text;
  return lines;
}

// For a local caller the handle line is not looked at: "COM1" is accepted and the handle is -1.
// Handle 0 and 0 minutes are valid values and do not mean that something is absent.
TEST(Door32DropFile, TakesTheFormsHostsWrite) {
  const struct {
    std::string name;
    std::string bytes;
    CommType comm_type;
    int handle;
    minutes time_left;
    int emulation;
  } cases[] = {
      {"CR LF", DropFile(kTelnetCaller), CommType::kTelnet, 7, minutes(60), 1},
      {"LF", DropFile(kTelnetCaller, "\n"), CommType::kTelnet, 7, minutes(60), 1},
      {"trailing spaces", DropFile(kTelnetCaller, " \t \r\n"), CommType::kTelnet, 7, minutes(60), 1},
      {"spaces before numbers", DropFile(With(kTelnetCaller, 2, "  7")), CommType::kTelnet, 7, minutes(60), 1},
      {"no line end after the node", DropFile(kTelnetCaller).substr(0, DropFile(kTelnetCaller).size() - 2),
       CommType::kTelnet, 7, minutes(60), 1},
      {"lines after the eleventh", DropFile(kTelnetCaller) + "extra\r\nmore\r\n", CommType::kTelnet, 7, minutes(60), 1},
      {"serial", DropFile(With(With(kTelnetCaller, 1, "1"), 10, "0")), CommType::kSerial, 7, minutes(60), 0},
      {"local, handle not read", DropFile(With(With(kTelnetCaller, 1, "0"), 2, "COM1")), CommType::kLocal, -1,
       minutes(60), 1},
      {"emulation 4, Max Graphics", DropFile(With(kTelnetCaller, 10, "4")), CommType::kTelnet, 7, minutes(60), 4},
      {"no time left", DropFile(With(kTelnetCaller, 9, "0")), CommType::kTelnet, 7, minutes(0), 1},
      {"handle 0", DropFile(With(kTelnetCaller, 2, "0")), CommType::kTelnet, 0, minutes(60), 1},
  };
  for (const auto& t : cases) {
    const auto parsed = frame::ParseDoor32DropFile("DOOR32.SYS", t.bytes);
    const auto* drop_file = std::get_if<frame::Door32DropFile>(&parsed);
    // The refusal is read only when the assertion fails, which is when the variant holds one;
    // std::get would throw otherwise. Stopping here also keeps the null pointer from being used
    // below.
    ASSERT_NE(drop_file, nullptr) << t.name << ": " << std::get<frame::Refusal>(parsed).line;
    EXPECT_EQ(drop_file->comm_type, t.comm_type) << t.name;
    EXPECT_EQ(drop_file->handle, t.handle) << t.name;
    EXPECT_EQ(drop_file->time_left, t.time_left) << t.name;
    EXPECT_EQ(drop_file->emulation, t.emulation) << t.name;
    // Any emulation from 1 up counts as ANSI, so 4 does too; only 0 does not.
    EXPECT_EQ(drop_file->understands_ansi(), t.emulation >= 1) << t.name;
  }
}

// The two blanks added to each line are dropped, while those inside "Vantrel BBS 1.2" and "Ann
// Smith" stay. Fields such as the baud rate and the node are kept as text, not converted to
// numbers.
TEST(Door32DropFile, KeepsTheOtherLinesAsWritten) {
  const auto parsed = frame::ParseDoor32DropFile("DOOR32.SYS", DropFile(kTelnetCaller, "  \r\n"));
  const auto& drop_file = std::get<frame::Door32DropFile>(parsed);
  EXPECT_EQ(drop_file.path, "DOOR32.SYS");
  EXPECT_EQ(drop_file.baud_rate, "38400");
  EXPECT_EQ(drop_file.host_name, "Vantrel BBS 1.2");
  EXPECT_EQ(drop_file.user_record, "42");
  EXPECT_EQ(drop_file.real_name, "Ann Smith");
  EXPECT_EQ(drop_file.alias, "annie");
  EXPECT_EQ(drop_file.security_level, "100");
  EXPECT_EQ(drop_file.node, "3");
}

TEST(Door32DropFile, AFaultIsOneLineNamingTheFileTheLineAndWhatIsWrong) {
  const struct {
    std::string bytes;
    std::string line;
  } cases[] = {
      {"", "qtboard: '/bbs/door32.sys': the file is empty"},
      {DropFile({"2", "7", "38400", "Vantrel BBS"}),
       "qtboard: '/bbs/door32.sys' line 5 (user record): missing: the file ends after line 4 of 11"},
      {DropFile(std::vector<std::string>(kTelnetCaller.begin(), kTelnetCaller.end() - 1), "\n"),
       "qtboard: '/bbs/door32.sys' line 11 (node): missing: the file ends after line 10 of 11"},
      {"2\r7\r38400\r",
       "qtboard: '/bbs/door32.sys' line 2 (comm or socket handle): missing: the file ends after line 1 of 11"},
      {DropFile(With(kTelnetCaller, 9, "6O")),
       "qtboard: '/bbs/door32.sys' line 9 (time left): '6O' is not a number of minutes"},
      {DropFile(With(kTelnetCaller, 9, "-5")),
       "qtboard: '/bbs/door32.sys' line 9 (time left): '-5' is not a number of minutes"},
      {DropFile(With(kTelnetCaller, 9, "")),
       "qtboard: '/bbs/door32.sys' line 9 (time left): empty, not a number of minutes"},
      {DropFile(With(kTelnetCaller, 1, "7")),
       "qtboard: '/bbs/door32.sys' line 1 (comm type): '7' is not a comm type: 0 (local), 1 (serial) or 2 (telnet)"},
      {DropFile(With(kTelnetCaller, 1, "telnet")),
       "qtboard: '/bbs/door32.sys' line 1 (comm type): 'telnet' is not a comm type: 0 (local), 1 (serial) or 2 "
       "(telnet)"},
      {DropFile(With(kTelnetCaller, 2, "sock7")),
       "qtboard: '/bbs/door32.sys' line 2 (comm or socket handle): 'sock7' is not a descriptor number"},
      {DropFile(With(kTelnetCaller, 2, "99999999999")),
       "qtboard: '/bbs/door32.sys' line 2 (comm or socket handle): '99999999999' is not a descriptor number"},
      {DropFile(With(kTelnetCaller, 10, "-1")),
       "qtboard: '/bbs/door32.sys' line 10 (emulation): '-1' is not an emulation: 0 (ASCII) or 1 and above (ANSI)"},
      {DropFile(With(kTelnetCaller, 10, "ANSI")),
       "qtboard: '/bbs/door32.sys' line 10 (emulation): 'ANSI' is not an emulation: 0 (ASCII) or 1 and above (ANSI)"},
      // A line shown in a message cannot reach the terminal as anything but text.
      {DropFile(With(kTelnetCaller, 9, "\x1b[2J")),
       "qtboard: '/bbs/door32.sys' line 9 (time left): '\\x1B[2J' is not a number of minutes"},
  };
  for (const auto& t : cases) {
    const auto parsed = frame::ParseDoor32DropFile("/bbs/door32.sys", t.bytes);
    const auto* refusal = std::get_if<frame::Refusal>(&parsed);
    // An accepted file leaves this pointer null, so the test has to stop before the line is read.
    ASSERT_NE(refusal, nullptr) << testing::PrintToString(t.bytes);
    EXPECT_EQ(refusal->line, t.line) << testing::PrintToString(t.bytes);
  }
}

// The message quotes the first 60 of the 500 characters and marks the cut with "...", so a damaged
// file cannot flood the caller's screen.
TEST(Door32DropFile, ALongLineIsCutShortInTheMessage) {
  const auto parsed = frame::ParseDoor32DropFile("d", DropFile(With(kTelnetCaller, 9, std::string(500, 'x'))));
  EXPECT_EQ(std::get<frame::Refusal>(parsed).line,
            "qtboard: 'd' line 9 (time left): '" + std::string(60, 'x') + "...' is not a number of minutes");
}

}  // namespace
