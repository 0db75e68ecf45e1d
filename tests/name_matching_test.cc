/*
 * Offers host file names to a NameMatch one at a time and checks which one it settles on for a DOS
 * name, if any.
 */
#include "host/name_matching.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct MatchCase {
  const char* what;
  std::string dos_name;
  std::vector<std::string> host_names;  // in the order the directory lists them
  std::optional<std::string> chosen;
};

TEST(NameMatch, ChoosesTheSameHostNameWhateverTheListingOrder) {
  // Byte order puts "Ts.ASC" before "tS.asc" because 'T' is 0x54 and 't' is 0x74. \xC9 and \xE9
  // differ by 0x20, just as 'A' and 'a' do, yet must not match.
  const std::vector<MatchCase> cases{
      {"the only match", "TS.ASC", {"sp.asc", "ts.asc"}, "ts.asc"},
      {"the upper-case name first", "TS.ASC", {"Ts.ASC", "ts.asc", "TS.ASC", "tS.asc"}, "TS.ASC"},
      {"else the first in byte order", "TS.ASC", {"ts.asc", "tS.asc", "Ts.ASC"}, "Ts.ASC"},
      {"no match", "TS.ASC", {"TS.ASCX", "TSASC", "T.ASC"}, std::nullopt},
      {"case folds for a to z only", "\xC9.ASC", {"\xE9.asc"}, std::nullopt},
      {"other bytes must be equal", "\xE9.ASC", {"\xE9.asc"}, "\xE9.asc"},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> order = c.host_names;
    // The second turn offers the reversed list to a fresh match, so simply keeping the first or
    // last candidate would fail.
    for (int turn = 0; turn < 2; ++turn) {
      host::NameMatch match(c.dos_name);
      for (const std::string& name : order) match.Consider(name);
      EXPECT_EQ(match.chosen(), c.chosen);
      std::reverse(order.begin(), order.end());
    }
  }
}

}  // namespace
