// Parameters and padding expanded as the terminal library would, checked
// against it over every entry of the terminfo database on this machine.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "host/terminfo_padding.h"
#include "host/terminfo_parameters.h"

// Last: its capability macros would take over ordinary names.
#include <curses.h>
#include <term.h>
#include <termcap.h>
#include <termios.h>

namespace {

using host::ApplyPadding;
using host::ExpandParameters;
using host::PaddingRule;

// A row passes when ApplyPadding on `capability` under `rule` gives exactly the bytes in `sent`.
// `name` becomes part of the test's name, so it must be unique and made of letters and digits.
struct PaddingCase {
  const char* name;
  std::string capability;
  PaddingRule rule;
  std::string sent;
};

void PrintTo(const PaddingCase& padding_case, std::ostream* out) { *out << padding_case.name; }

// In order: the xon flag, the pb speed (-1 for none), the line's speed, the pad character, and
// whether there is no pad character at all.
const PaddingRule kXon{true, -1, 38400, '\0', false};
const PaddingRule kNoXonNoPb{false, -1, 38400, '\0', false};
const PaddingRule kFromNineSixHundred{false, 9600, 38400, '\0', false};
const PaddingRule kFromNineSixHundredOnSlowLine{false, 9600, 2400, '\0', false};

// The counts fit nine bits a character, rounded down: 5 ms at 38400 is 192 bits, so 21 characters;
// 1 ms is 38.4 bits, so 4. The tenths of 2.5 ms are dropped first: 2 ms is 76.8 bits, so 8 and not
// 10.
const PaddingCase kPaddingCases[] = {
    {"XonSendsNoPadding", "\033[H\033[J$<50>", kXon, "\033[H\033[J"},
    {"NoPbSendsNoPadding", "\033[5;1H$<5>", kNoXonNoPb, "\033[5;1H"},
    {"AtOrAbovePbPads", "\033[5;1H$<5>", kFromNineSixHundred, "\033[5;1H" + std::string(21, '\0')},
    {"BelowPbSendsNoPadding", "\033[5;1H$<5>", kFromNineSixHundredOnSlowLine, "\033[5;1H"},
    {"AMandatoryDelayPadsEvenWithXon", "\032$<1/>", kXon, "\032" + std::string(4, '\0')},
    {"TheEntrysPadCharacter", "\032$<1/>", {true, -1, 38400, 'x', false}, "\032xxxx"},
    {"NoPadCharacterSendsNone", "\032$<1/>", {true, -1, 38400, '\0', true}, "\032"},
    {"ProportionalCountsOneLine", "a$<5*>b", kFromNineSixHundred, "a" + std::string(21, '\0') + "b"},
    {"TenthsOfMilliseconds", "$<2.5>", kFromNineSixHundred, std::string(8, '\0')},
    {"NotADelayStaysText", "$<x>$5 100$", kFromNineSixHundred, "$<x>$5 100$"},
};

class Padding : public testing::TestWithParam<PaddingCase> {};

TEST_P(Padding, FollowsTerminfosRules) {
  EXPECT_EQ(ApplyPadding(GetParam().capability, GetParam().rule), GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(Table, Padding, testing::ValuesIn(kPaddingCases),
                         [](const testing::TestParamInfo<PaddingCase>& param) {
                           return std::string(param.param.name);
                         });

// The set merges a name found under several roots. A root that does not exist sets `error` and
// gives an empty loop, not an exception.
std::vector<std::string> InstalledEntries() {
  std::set<std::string> names;
  for (const char* root : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    std::error_code error;
    for (const auto& letter : std::filesystem::directory_iterator(root, error)) {
      for (const auto& entry : std::filesystem::directory_iterator(letter.path(), error)) {
        names.insert(entry.path().filename().string());
      }
    }
  }
  return {names.begin(), names.end()};
}

// An entry made the current one, and let go of on every way out (a refused
// one, such as a printing terminal's, is loaded all the same).
class CurrentEntry {
 public:
  explicit CurrentEntry(const std::string& name) {
    int status = 0;
    // The status pointer makes setupterm return an error for an entry it refuses; with a null
    // pointer it would print a message and end the whole test process.
    loaded_ = setupterm(name.c_str(), -1, &status) == OK;
  }
  ~CurrentEntry() {
    if (cur_term != nullptr) del_curterm(cur_term);
    cur_term = nullptr;
  }
  // A copy's destructor would free the entry while the original still needs it.
  CurrentEntry(const CurrentEntry&) = delete;
  CurrentEntry& operator=(const CurrentEntry&) = delete;
  bool loaded() const { return loaded_; }

 private:
  bool loaded_ = false;
};

std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  // Null means the entry lacks the capability, -1 that the name is no string capability. Both
  // become empty, which the callers' searches then skip.
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

std::string Tiparm(const std::string& capability, int first, int second) {
  const char* filled = tiparm(capability.c_str(), first, second);
  // Copied at once, as the library reuses its buffer on the next call.
  return filled == nullptr ? std::string() : std::string(filled);
}

// What the display asks of the parameter language: moves and colours.
TEST(TerminfoParameters, EveryEntrysMovesAndColoursComeOutAsTheLibraryWouldHaveThem) {
  const std::vector<std::string> entries = InstalledEntries();
  ASSERT_FALSE(entries.empty());
  int compared = 0;
  for (const std::string& entry : entries) {
    const CurrentEntry current(entry);
    if (!current.loaded()) continue;
    for (const char* name : {"cup", "hpa", "cuf", "setaf", "setab"}) {
      const std::string capability = Capability(name);
      if (capability.find('%') == std::string::npos) continue;
      // As colours, the first numbers fall below 8, from 8 to 15 and above, where 256-colour
      // entries commonly switch sequences. 24,79 is the last cell of 80 x 25, counted from 0.
      for (const auto& [first, second] : {std::pair{0, 0}, {1, 1}, {7, 9}, {8, 15}, {15, 79}, {24, 79}, {99, 0}}) {
        ASSERT_EQ(ExpandParameters(capability, first, second), Tiparm(capability, first, second))
            << entry << " " << name << " " << first << "," << second;
        ++compared;
      }
    }
  }
  // Guards against a pass in which every entry was skipped.
  EXPECT_GT(compared, 0);
}

// tputs takes a bare function without context, so the target string is passed through this global,
// set before each call.
std::string* tputs_target = nullptr;
int AppendToTputsTarget(int byte) {
  tputs_target->push_back(static_cast<char>(byte));
  return byte;
}

// Outside a curses screen the library pads every delay, as padding from the
// lowest speed up would: the delays' lengths and characters must agree.
TEST(TerminfoPadding, EveryEntrysDelaysComeOutAsTheLibrarysWhenAllArePadded) {
  int compared = 0;
  for (const std::string& entry : InstalledEntries()) {
    const CurrentEntry current(entry);
    if (!current.loaded()) continue;
    // ospeed holds the termios code, the rule below the plain number; both must mean the same
    // speed or the counts differ.
    ospeed = B38400;
    const std::string pad = Capability("pad");
    // No xon and a pb of 1, so that no delay is held back.
    const PaddingRule every_delay{false, 1, 38400, pad.empty() ? '\0' : pad.front(), false};
    if (tigetflag("npc") <= 0) {
      for (const char* name : {"cup", "clear", "el", "sgr0", "bold", "cuf1", "smacs", "rmacs", "flash"}) {
        const std::string capability = Tiparm(Capability(name), 4, 7);
        if (capability.find("$<") == std::string::npos) continue;
        std::string padded;
        tputs_target = &padded;
        tputs(capability.c_str(), 1, AppendToTputsTarget);
        ASSERT_EQ(ApplyPadding(capability, every_delay), padded) << entry << " " << name;
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 0);
}

TEST(TerminfoParameters, TheLanguagesCornersByHand) {
  EXPECT_EQ(ExpandParameters("%p1%d;%p2%02d|%p1%x|%p2%o|%p1%3d", 255, 9), "255;09|ff|11|255");
  EXPECT_EQ(ExpandParameters("%i%p1%d;%p2%d", 0, 0), "1;1");
  EXPECT_EQ(ExpandParameters("%p1%{10}%/%d %p1%{10}%m%d %p1%{0}%/%d", 47), "4 7 0");
  EXPECT_EQ(ExpandParameters("%?%p1%{1}%=%tone%e%p1%{2}%=%ttwo%eother%;", 2), "two");
  // The false outer condition must skip the inner %; as well, to reach its own %e.
  EXPECT_EQ(ExpandParameters("%?%p1%t%?%p2%tboth%;%eneither%;", 0, 1), "neither");
  // A zero printed with %c comes out as \200, since a NUL would end a C string.
  EXPECT_EQ(ExpandParameters("%p1%Pa%ga%ga%*%d %'A'%c %p2%c", 6, 0), "36 A \200");
  EXPECT_EQ(ExpandParameters("100%%"), "100%");
}

}  // namespace
