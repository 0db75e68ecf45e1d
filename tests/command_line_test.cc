/*
 * Feeds argument lists to the command line parser and checks the action it settles on, the options
 * it fills in and the line it refuses with. Parse turns strings into the views the parser takes,
 * and Options builds an expected result by changing the defaults. Two tables hold accepted and
 * refused lists; separate tests cover which argument decides first and the usage and version
 * texts.
 */
#include "frame/command_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

namespace {

using Action = frame::CommandLine::Action;
using std::chrono::milliseconds;

// The views borrow the characters of `arguments`, so those strings have to stay alive while the
// parser runs; the caller's vector sees to that.
frame::CommandLine Parse(const std::vector<std::string>& arguments) {
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  return frame::ParseCommandLine(views);
}

// Starts from default options and lets `set` change them, so a case names only the fields that
// differ. `set` is a plain function pointer: the lambdas passed here must not capture, and their
// `auto&` takes its type from this parameter.
frame::DoorOptions Options(void (*set)(frame::DoorOptions&)) {
  frame::DoorOptions options;
  set(options);
  return options;
}

// Compares the whole options object, so an option that also changes a field it should leave alone
// fails too. Minutes become milliseconds: 0.05 gives 0.05 * 60,000 = 3,000. Results are rounded to
// the nearest millisecond: 0.0000001 minutes is 0.006 ms and gives 0, while 0.00001 is 0.6 ms and
// gives 1.
TEST(CommandLine, TakesEveryOptionInBothForms) {
  const struct {
    std::vector<std::string> arguments;
    frame::DoorOptions expected;
  } cases[] = {
      {{}, {}},
      {{"--door32", "/bbs/node1/DOOR32.SYS"}, Options([](auto& o) { o.door32_path = "/bbs/node1/DOOR32.SYS"; })},
      {{"--door32=door32.sys"}, Options([](auto& o) { o.door32_path = "door32.sys"; })},
      {{"--socket", "5"}, Options([](auto& o) { o.socket = 5; })},
      {{"--socket=0"}, Options([](auto& o) { o.socket = 0; })},
      {{"--telnet"}, Options([](auto& o) { o.telnet = true; })},
      {{"--emulation", "ansi"}, Options([](auto& o) { o.emulation = host::Emulation::kAnsi; })},
      {{"--emulation=ASCII"}, Options([](auto& o) { o.emulation = host::Emulation::kAscii; })},
      {{"--time-left", "30"}, Options([](auto& o) { o.time_left = milliseconds(1'800'000); })},
      {{"--idle", "0.05"}, Options([](auto& o) { o.idle = milliseconds(3'000); })},
      {{"--idle=.5"}, Options([](auto& o) { o.idle = milliseconds(30'000); })},
      {{"--idle", "2."}, Options([](auto& o) { o.idle = milliseconds(120'000); })},
      {{"--idle", "0.0000001"}, Options([](auto& o) { o.idle = milliseconds(0); })},
      {{"--idle", "0.00001"}, Options([](auto& o) { o.idle = milliseconds(1); })},  // 0.6 ms, to the nearest
      {{"--time-left", "2147483647"}, Options([](auto& o) { o.time_left = milliseconds(2147483647LL * 60'000); })},
      {{"--watch"}, Options([](auto& o) { o.watch = true; })},
      // The last of an option given twice counts.
      {{"--socket", "5", "--socket", "6"}, Options([](auto& o) { o.socket = 6; })},
      // A value is the next argument whatever it looks like.
      {{"--door32", "--telnet"}, Options([](auto& o) { o.door32_path = "--telnet"; })},
      // What hosts add of their own is passed over: a node number, a lone "-",
      // anything after "--".
      {{"1", "--telnet", "-", "node", "--", "--bogus"}, Options([](auto& o) { o.telnet = true; })},
      {{"--door32", "d.sys", "--socket", "7", "--telnet", "--emulation", "ansi", "--time-left", "10", "--idle", "1",
        "--watch"},
       Options([](auto& o) {
         // Filled by position, so the values have to follow the order in which DoorOptions
         // declares its fields; a field inserted or moved there has to be matched here.
         o = {"d.sys", 7, true, host::Emulation::kAnsi, milliseconds(600'000), milliseconds(60'000), true};
       })},
  };
  for (const auto& t : cases) {
    const frame::CommandLine parsed = Parse(t.arguments);
    // The refusal line goes into the failure message, so a list that is wrongly refused shows the
    // parser's reason.
    EXPECT_EQ(parsed.action, Action::kRun) << testing::PrintToString(t.arguments) << ": " << parsed.refusal.line;
    EXPECT_TRUE(parsed.options == t.expected) << testing::PrintToString(t.arguments);
  }
}

// Arguments are taken from left to right and the first one that decides ends the parse. In the
// third list --help comes before --bogus, so the unknown option is not reported; in the fifth the
// order is reversed and the list is refused. After "--" even --help is passed over, so the program
// runs.
TEST(CommandLine, HelpAndVersionDecideWhereTheyStand) {
  EXPECT_EQ(Parse({"--help"}).action, Action::kShowHelp);
  EXPECT_EQ(Parse({"--version"}).action, Action::kShowVersion);
  EXPECT_EQ(Parse({"3", "--socket", "4", "--help", "--bogus"}).action, Action::kShowHelp);
  EXPECT_EQ(Parse({"--version", "--help"}).action, Action::kShowVersion);
  EXPECT_EQ(Parse({"--bogus", "--help"}).action, Action::kRefuse);
  EXPECT_EQ(Parse({"--", "--help"}).action, Action::kRun);
}

// The text is compared in full. An option with nothing after it "needs" a value, while an empty
// one after "=" is a value that is refused and quoted as ''. An unknown option is named without
// its "=1" part. Numbers end at 2147483647, the largest 32-bit signed value, so 2147483648 is
// refused, as are signs, leading spaces and exponents.
TEST(CommandLine, AFaultIsOneLineThatNamesItAndPointsToHelp) {
  const struct {
    std::vector<std::string> arguments;
    std::string line;
  } cases[] = {
      {{"--bogus"}, "qtboard: unknown option '--bogus'; see 'qtboard --help'"},
      {{"--bogus=1"}, "qtboard: unknown option '--bogus'; see 'qtboard --help'"},
      {{"-h"}, "qtboard: unknown option '-h'; see 'qtboard --help'"},
      {{"--Telnet"}, "qtboard: unknown option '--Telnet'; see 'qtboard --help'"},
      {{"--door32"}, "qtboard: option '--door32' needs a path; see 'qtboard --help'"},
      {{"--door32="}, "qtboard: option '--door32' takes a path, not ''; see 'qtboard --help'"},
      {{"--socket", "x"}, "qtboard: option '--socket' takes a descriptor number, not 'x'; see 'qtboard --help'"},
      {{"--socket", "-1"}, "qtboard: option '--socket' takes a descriptor number, not '-1'; see 'qtboard --help'"},
      {{"--socket", "2147483648"},
       "qtboard: option '--socket' takes a descriptor number, not '2147483648'; see 'qtboard --help'"},
      {{"--socket", " 3"}, "qtboard: option '--socket' takes a descriptor number, not ' 3'; see 'qtboard --help'"},
      {{"--emulation", "vt100"},
       "qtboard: option '--emulation' takes ansi or ascii, not 'vt100'; see 'qtboard --help'"},
      {{"--emulation"}, "qtboard: option '--emulation' needs ansi or ascii; see 'qtboard --help'"},
      {{"--idle", "-1"},
       "qtboard: option '--idle' takes a number of minutes such as 5 or 0.5, not '-1'; see 'qtboard --help'"},
      {{"--idle", "."},
       "qtboard: option '--idle' takes a number of minutes such as 5 or 0.5, not '.'; see 'qtboard --help'"},
      {{"--time-left", "1e3"},
       "qtboard: option '--time-left' takes a number of minutes such as 5 or 0.5, not '1e3'; see 'qtboard --help'"},
      {{"--time-left", "1.2.3"},
       "qtboard: option '--time-left' takes a number of minutes such as 5 or 0.5, not '1.2.3'; see 'qtboard --help'"},
      {{"--time-left", "2147483648"},
       "qtboard: option '--time-left' takes a number of minutes such as 5 or 0.5, not '2147483648'; see 'qtboard "
       "--help'"},
      {{"--telnet=yes"}, "qtboard: option '--telnet' takes no value; see 'qtboard --help'"},
      {{"--help=me"}, "qtboard: option '--help' takes no value; see 'qtboard --help'"},
      // What a message shows of an argument cannot move the cursor or colour the terminal.
      {{"--\x1b[2J\n"}, "qtboard: unknown option '--\\x1B[2J\\x0A'; see 'qtboard --help'"},
      {{"--telnet", "--socket", "1", "--bad"}, "qtboard: unknown option '--bad'; see 'qtboard --help'"},
  };
  for (const auto& t : cases) {
    const frame::CommandLine parsed = Parse(t.arguments);
    EXPECT_EQ(parsed.action, Action::kRefuse) << testing::PrintToString(t.arguments);
    // Only the first fault is reported: in the last case the three good arguments before --bad
    // leave no trace in the line.
    EXPECT_EQ(parsed.refusal.line, t.line) << testing::PrintToString(t.arguments);
  }
}

TEST(CommandLine, TheUsageNamesEveryOption) {
  const std::string usage = frame::UsageText();
  // Each option is looked for together with its value's placeholder, so renaming either one in the
  // usage text fails here.
  for (const char* option : {"--door32 PATH", "--socket FD", "--telnet", "--emulation ansi|ascii",
                             "--time-left MINUTES", "--idle MINUTES", "--watch", "--help", "--version"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
  EXPECT_TRUE(usage.ends_with(".\n"));
  // regex_match has to cover the whole text, so anything before the name or after the single line
  // end fails.
  EXPECT_TRUE(std::regex_match(frame::VersionText(), std::regex("qtboard [0-9]+\\.[0-9]+\n"))) << frame::VersionText();
}

}  // namespace
