/*
 * Checks opening a file for input on a numbered channel, from the error numbers up to the report a
 * user sees. The first test runs against fake files in this process and settles which check comes
 * first. The other two run a program in a child process on a temporary drive with the real host,
 * because a refused open ends the program; they judge it by its output and exit code.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "base/procedure_level.h"
#include "base/run_time_error.h"
#include "seqio/channels.h"
#include "support/child_process.h"
#include "support/expected_report.h"
#include "support/temp_directory.h"
#include "testing/fake_host.h"

namespace {

using Status = host::Files::OpenStatus;

// An error of 0 means that the open must succeed; any other value is the number that the raised
// error must carry.
struct OpenCase {
  const char* what;
  std::string name;
  int channel;
  int error;
};

// Channel 3 is open on C:\OPEN.ASC before each case; C:\SP.ASC exists.
TEST(OpenInput, RunsItsChecksInOrder) {
  // Many rows break two rules at once, and the number tells which check ran first. "A*B" on
  // channel 0 gives 64 and not 52, so the name is judged before the channel; "KYBD:" on channel
  // 256 gives 52 and not 68, so a device is refused only after the range check.
  const std::vector<OpenCase> cases{
      {"an empty name, before the channel", "", 0, 52},
      {"a device name", "COM1:", 1, 68},
      {"a device name in lower case", "lpt2:x", 1, 68},
      {"a device name, after the channel range", "KYBD:", 256, 52},
      {"a device name, after the channel's state", "SCRN:", 3, 55},
      {"a bad name, before the channel", "A*B", 0, 64},
      {"a drive without a current directory, before the channel", "D:SP.ASC", 256, 68},
      {"a channel below the range", "SP.ASC", 0, 52},
      {"a channel above the range", "SP.ASC", 256, 52},
      {"an open channel", "SP.ASC", 3, 55},
      {"an open channel, before the file is looked for", "MISSING.ASC", 3, 55},
      {"a missing file", "MISSING.ASC", 1, 53},
      {"a path not found", "NODIR\\X.ASC", 1, 76},
      {"access denied", "DENIED.ASC", 1, 75},
      {"not a file", "FIFO.ASC", 1, 68},
      {"opened", "sp.asc", 1, 0},
      {"the same file on a second channel", "OPEN.ASC", 255, 0},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Files and channels are made anew for each case, so a channel opened by one case cannot be
    // found busy by the next.
    testing_host::FakeFiles files;
    files.files["C:\\SP.ASC"] = "1";
    files.files["C:\\OPEN.ASC"] = "1";
    // The fake's entries are keyed by full path with the drive, while most cases give a bare name,
    // so a match also shows that the name was completed from the current drive and directory.
    files.refusals["C:\\NODIR\\X.ASC"] = Status::kPathNotFound;
    files.refusals["C:\\DENIED.ASC"] = Status::kAccessDenied;
    files.refusals["C:\\FIFO.ASC"] = Status::kNotAFile;
    seqio::Channels channels(files);
    channels.OpenInput("OPEN.ASC", 3);
    int error = 0;
    try {
      channels.OpenInput(c.name, c.channel);
    } catch (const base::RunTimeError& raised) {
      error = raised.number;
    }
    EXPECT_EQ(error, c.error);
    if (c.error == 0) {
      // The file holds one byte, so a channel just opened on it cannot be at its end yet.
      EXPECT_FALSE(channels.AtEndOfFile(c.channel));
    }
  }
}

// A call site of the board's, as the procedure would name it before the open.
constexpr base::CodeLocation kSite{base::kCodeSegment, 0x1234};

struct ReportCase {
  const char* what;
  std::string name;
  int channel;
  std::string_view message;
};

// Each open in a child with the real host, its working directory a fixture drive.
TEST(OpenInput, ReportsEachRefusalFatallyWithExitCodeZero) {
  testing_host::TempDirectory drive;
  drive.Write("SP.ASC", "1,2,3,4,5,6,7\r\n");
  drive.Write("DATA/x.asc", "1\r\n");
  std::filesystem::create_directory(drive.path() / "SUBDIR");
  // Nobody ever opens this FIFO for writing. An open that waited for a writer would hang the child
  // instead of giving a report.
  ASSERT_EQ(mkfifo((drive.path() / "PIPE.ASC").c_str(), 0600), 0);

  const std::vector<ReportCase> cases{
      {"an empty name", "", 1, "Bad file name or number"},
      {"a channel out of range", "SP.ASC", 0, "Bad file name or number"},
      {"a missing file", "TB.ASC", 1, "File not found"},
      {"a file on the way taken for a directory", "SP.ASC\\X", 1, "Path not found"},
      {"a missing directory", "NODIR\\SP.ASC", 1, "Path not found"},
      {"an open channel", "SP.ASC", 2, "File already open"},
      {"a wildcard", "*.ASC", 1, "Bad file name"},
      {"a climb above the root", "..\\SP.ASC", 1, "Bad file name"},
      {"a device name", "COM1:", 1, "Device unavailable"},
      {"another drive", "D:SP.ASC", 1, "Device unavailable"},
      {"a FIFO, found without blocking", "pipe.asc", 1, "Device unavailable"},
      {"a directory", "SUBDIR", 1, "Path/File access error"},
      {"the root directory", "\\", 1, "Path/File access error"},
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.what);
    const testing_host::ChildOutcome outcome =
        testing_host::RunProgramInChild(drive.path(), [&c](frame::Services& services) {
          // Channel 2 is taken first so that the "an open channel" case finds it busy. This open
          // must succeed in every case, and it comes before EnterCall because the expected report
          // names kSite, the site of the second open.
          services.channels.OpenInput("DATA\\X.ASC", 2);
          base::EnterCall(kSite);
          services.channels.OpenInput(c.name, c.channel);
          // Not reached when the refusal ends the program, as every case here expects.
          services.console.ClearScreen();
        });
    EXPECT_EQ(outcome.output, testing_host::ExpectedReport(c.message, kSite));
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exit_code, 0);
  }
}

TEST(OpenInput, TheRealHostOpensNamesWithoutRegardToCase) {
  testing_host::TempDirectory drive;
  // Neither the directory nor the file is spelled on disk as the program names it, so both parts
  // of the path need the match without regard to case.
  drive.Write("data/Ts.asc", "42\r\n");
  const testing_host::ChildOutcome outcome =
      testing_host::RunProgramInChild(drive.path(), [](frame::Services& services) {
        services.channels.OpenInput("Data\\TS.ASC", 1);
        services.channels.BeginRead(1);
        const float value = services.channels.ReadNumberField();
        // The child reports through its output because a failed expectation inside it would not
        // reach the parent. Comparing with == is exact here, as a float holds 42 without rounding.
        services.console.WriteText(value == 42.0f ? "read 42" : "wrong value", console::Ending::kEndOfLine);
      });
  EXPECT_EQ(outcome.output, "read 42\r\n");
  EXPECT_EQ(outcome.exit_code, 0);
}

}  // namespace
