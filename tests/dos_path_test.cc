/*
 * Checks how a file name becomes a full DOS path and which names stand for devices. Table rows run
 * FullDosPath against a fake host that supplies the current directory of drive C:, and compare
 * either the path returned or the number of the run-time error thrown. A second test puts one
 * forbidden character at a time into an otherwise good name, and the last tries NamesDevice on
 * near misses as well as on hits.
 */
#include "seqio/dos_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/run_time_error.h"
#include "testing/fake_host.h"

namespace {

struct PathCase {
  std::string name;
  std::string current_directory;  // of drive C:
  std::string full_path;          // empty when `error` is expected
  int error = 0;
};

TEST(DosPath, FormsTheFullUpperCasedPath) {
  // One more character makes 130, which the table expects to fail with error 64, so 129 is the
  // longest path accepted.
  const std::string long_component(126, 'A');  // "C:\" and 126 characters: 129
  const std::vector<PathCase> cases{
      {"sp.asc", "", "C:\\SP.ASC"},
      {"Ts.ASC", "", "C:\\TS.ASC"},
      {"\\data\\x.asc", "", "C:\\DATA\\X.ASC"},
      {"data\\x.asc", "", "C:\\DATA\\X.ASC"},
      {"data/x.asc", "", "C:\\DATA\\X.ASC"},
      {"/data/x.asc", "SUB", "C:\\DATA\\X.ASC"},
      {"x.asc", "SUB", "C:\\SUB\\X.ASC"},
      {"x.asc", "SUB\\DEEP", "C:\\SUB\\DEEP\\X.ASC"},
      {"c:x.asc", "SUB", "C:\\SUB\\X.ASC"},
      {"C:\\X.ASC", "SUB", "C:\\X.ASC"},
      {"d:\\x.asc", "", "D:\\X.ASC"},  // only a relative name needs the drive's current directory
      {".\\a\\.\\b", "", "C:\\A\\B"},
      {"a\\..\\b", "", "C:\\B"},
      {"..\\x", "SUB", "C:\\X"},
      {"a\\\\b", "", "C:\\A\\B"},
      {"\\", "", "C:\\"},
      {"\x82"
       "a.asc",
       "",
       "C:\\\x82"
       "A.ASC"},  // only a to z change case
      {".x", "", "C:\\.X"},
      {long_component, "", "C:\\" + long_component},
      {"..\\x", "", "", 64},
      {"a\\..\\..\\x", "", "", 64},
      {"\\..", "", "", 64},
      {"a..b", "", "", 64},
      {"a.b.c", "", "", 64},
      {"...", "", "", 64},
      {long_component + "A", "", "", 64},
      {std::string(130, 'B') + "\\..\\x", "", "", 64},  // too long on the way
      {"d:x.asc", "", "", 68},
      {"1:x.asc", "", "", 68},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE("name: " + c.name + ", current directory: " + c.current_directory);
    testing_host::FakeFiles dos;
    dos.current_directory = c.current_directory;
    try {
      EXPECT_EQ(seqio::FullDosPath(c.name, dos), c.full_path);
      EXPECT_EQ(c.error, 0);
    } catch (const base::RunTimeError& error) {
      // A row that expects a path has error 0, so an unexpected throw fails here, and a missing
      // throw fails on the check for 0 above.
      EXPECT_EQ(error.number, c.error);
    }
  }
}

TEST(DosPath, RefusesEveryCharacterThatCannotStandInAName) {
  std::string refused = "*?\"+,:;<=>[]|";
  for (char c = 1; c < 0x20; ++c) refused += c;
  for (const char c : refused) {
    SCOPED_TRACE(static_cast<int>(c));
    testing_host::FakeFiles dos;
    try {
      // The character is the seventh of the name, so the colon cannot pass for the one after a
      // drive letter.
      seqio::FullDosPath(std::string("DATA\\A") + c + "B.ASC", dos);
      ADD_FAILURE() << "accepted";
    } catch (const base::RunTimeError& error) {
      EXPECT_EQ(error.number, 64);
    }
  }
}

TEST(DosPath, KnowsTheDeviceNames) {
  for (const char* device : {"KYBD:", "scrn:", "Cons:", "COM1:", "com2:x", "LPT1:", "LPT2:", "lpt3:", "PIPE:A"}) {
    EXPECT_TRUE(seqio::NamesDevice(device)) << device;
  }
  // The colon is required, the device name must stand at the very start, and the numbers end at
  // COM2 and LPT3.
  for (const char* file : {"COM1", "COM3:", "LPT4:", "KYB:", "KYBDS:", "C:COM1:", "CON:"}) {
    EXPECT_FALSE(seqio::NamesDevice(file)) << file;
  }
}

}  // namespace
