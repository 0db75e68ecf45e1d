// The fatal report's address of every call site in the board procedure, pinned.
//
// The addresses follow from the line numbers of the calls in board/board_driver.cc,
// board/quote_loading.cc and board/draw_board.cc. An edit there that moves a call
// moves its address: update this table with it, knowingly, in the same change.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/procedure_level.h"
#include "base/run_time_error.h"
#include "board/board_driver.h"
#include "board/call_site.h"
#include "frame/program.h"
#include "support/expected_report.h"
#include "testing/fake_host.h"

namespace {

constexpr std::uint16_t kSegment = 0x2C4E;

struct PinnedSite {
  const char* file;
  unsigned line;
  const char* call;
  std::vector<std::uint16_t> offsets;  // one per series where the call is made once per series
  bool reaches_host;                   // a run touches standard output or the files while it is current
};

const std::vector<PinnedSite> kSites{
    {"board_driver.cc", 18, "SetColor", {0x4090}, false},
    {"board_driver.cc", 19, "MoveCursor", {0x4098}, false},
    {"board_driver.cc", 20, "WriteText", {0x40A0}, true},
    {"board_driver.cc", 21, "ReadKey", {0x40A8}, true},
    {"board_driver.cc", 29, "ClearScreen", {0x40E8}, true},
    {"board_driver.cc", 38, "ClearScreen", {0x4130}, false},
    {"board_driver.cc", 39, "MoveCursor", {0x4138}, false},
    {"board_driver.cc", 45, "SetColor", {0x4168}, false},
    {"quote_loading.cc", 28, "OpenInput", {0x80E0, 0x80E1, 0x80E2, 0x80E3, 0x80E4, 0x80E5}, true},
    {"quote_loading.cc", 29, "AtEndOfFile", {0x80E8, 0x80E9, 0x80EA, 0x80EB, 0x80EC, 0x80ED}, true},
    {"quote_loading.cc", 30, "BeginRead", {0x80F0, 0x80F1, 0x80F2, 0x80F3, 0x80F4, 0x80F5}, false},
    {"quote_loading.cc", 31, "ReadNumberField", {0x80F8, 0x80F9, 0x80FA, 0x80FB, 0x80FC, 0x80FD}, false},
    {"quote_loading.cc", 32, "ReadNumberField", {0x8100, 0x8101, 0x8102, 0x8103, 0x8104, 0x8105}, false},
    {"quote_loading.cc", 33, "ReadNumberField", {0x8108, 0x8109, 0x810A, 0x810B, 0x810C, 0x810D}, false},
    {"quote_loading.cc", 34, "ReadNumberField", {0x8110, 0x8111, 0x8112, 0x8113, 0x8114, 0x8115}, false},
    {"quote_loading.cc", 35, "ReadNumberField", {0x8118, 0x8119, 0x811A, 0x811B, 0x811C, 0x811D}, false},
    {"quote_loading.cc", 36, "ReadNumberField", {0x8120, 0x8121, 0x8122, 0x8123, 0x8124, 0x8125}, false},
    {"quote_loading.cc", 37, "ReadNumberField", {0x8128, 0x8129, 0x812A, 0x812B, 0x812C, 0x812D}, false},
    {"quote_loading.cc", 38, "EndRead", {0x8130, 0x8131, 0x8132, 0x8133, 0x8134, 0x8135}, false},
    {"quote_loading.cc", 40, "CloseFile", {0x8140, 0x8141, 0x8142, 0x8143, 0x8144, 0x8145}, true},
    {"draw_board.cc", 31, "SetColor", {0xC0F8}, false},
    {"draw_board.cc", 32, "ClearScreen", {0xC100}, false},
    {"draw_board.cc", 33, "WriteText", {0xC108}, true},
    {"draw_board.cc", 34, "WriteText", {0xC110}, true},
    {"draw_board.cc", 35, "WriteText", {0xC118}, true},
    {"draw_board.cc", 36, "WriteText", {0xC120}, true},
    {"draw_board.cc", 37, "MoveCursor", {0xC128}, false},
    {"draw_board.cc", 38, "WriteText", {0xC130}, true},  // and RepeatChar, on the same line
    {"draw_board.cc", 39, "SetColor", {0xC138}, false},
    {"draw_board.cc", 40, "MoveCursor", {0xC140}, false},
    {"draw_board.cc", 41, "WriteText", {0xC148}, true},
    {"draw_board.cc", 42, "MoveCursor", {0xC150}, false},
    {"draw_board.cc", 43, "WriteText", {0xC158}, true},  // and RepeatChar
    {"draw_board.cc", 44, "MoveCursor", {0xC160}, false},
    {"draw_board.cc", 45, "WriteText", {0xC168}, true},
    {"draw_board.cc", 46, "WriteText", {0xC170}, true},
    {"draw_board.cc", 47, "MoveCursor", {0xC178}, false},
    {"draw_board.cc", 48, "SetColor", {0xC180}, false},
    {"draw_board.cc", 49, "WriteText", {0xC188}, true},
    {"draw_board.cc", 50, "MoveCursor", {0xC190}, false},
    {"draw_board.cc", 51, "WriteText", {0xC198}, true},  // and RepeatChar
    {"draw_board.cc", 56, "WriteText", {0xC1C0}, true},
    {"draw_board.cc", 59, "WriteSpaces", {0xC1D8}, true},
    {"draw_board.cc", 60, "WriteNumberPattern", {0xC1E0}, true},
    {"draw_board.cc", 63, "EndOutput", {0xC1F8}, false},
    {"draw_board.cc", 64, "WriteSpaces", {0xC200}, true},
    {"draw_board.cc", 65, "WriteNumberPattern", {0xC208}, true},
    {"draw_board.cc", 71, "WriteText", {0xC238}, true},
    {"draw_board.cc", 72, "WriteSpaces", {0xC240}, true},
    {"draw_board.cc", 74, "WriteText", {0xC250}, false},
    {"draw_board.cc", 75, "WriteNumber", {0xC258}, true},
    {"draw_board.cc", 76, "WriteSpaces", {0xC260}, true},
    {"draw_board.cc", 78, "WriteText", {0xC270}, false},
    {"draw_board.cc", 79, "WriteSpaces", {0xC278}, true},
    {"draw_board.cc", 80, "WriteText", {0xC280}, false},
    {"draw_board.cc", 81, "WriteNumber", {0xC288}, true},
    {"draw_board.cc", 88, "SetColor", {0xC2C0}, false},
    {"draw_board.cc", 91, "WriteText", {0xC2D8}, true},
    {"draw_board.cc", 92, "WriteText", {0xC2E0}, true},
    {"draw_board.cc", 93, "WriteText", {0xC2E8}, true},
};

const PinnedSite& SiteAt(const char* file, unsigned line) {
  for (const PinnedSite& site : kSites) {
    if (std::string(site.file) == file && site.line == line) return site;
  }
  throw std::logic_error("no such pinned site");
}

TEST(CallSiteAddress, TheEncodingGivesEveryPinnedAddress) {
  std::set<std::uint16_t> offsets;
  std::size_t pinned = 0;
  for (const PinnedSite& site : kSites) {
    SCOPED_TRACE(std::string(site.file) + ":" + std::to_string(site.line) + " " + site.call);
    const unsigned part = board::PartOf(std::string("/src/board/") + site.file);
    for (unsigned series = 0; series < site.offsets.size(); ++series) {
      EXPECT_EQ(board::CallSiteLocation(part, site.line, series), (base::CodeLocation{kSegment, site.offsets[series]}))
          << "series " << series;
      offsets.insert(site.offsets[series]);
      ++pinned;
    }
  }
  // Every site and every series its own address.
  EXPECT_EQ(offsets.size(), pinned);
}

// Standard handles and files that note the current call site whenever the program
// reaches them.
class RecordingStandardHandles final : public host::StandardHandles {
 public:
  RecordingStandardHandles(host::StandardHandles& inner, std::set<std::uint16_t>& seen) : inner_(inner), seen_(seen) {}
  bool OutputIsTerminal() override { return inner_.OutputIsTerminal(); }
  bool InputIsTerminal() override { return inner_.InputIsTerminal(); }
  void Write(std::string_view bytes) override {
    Note();
    inner_.Write(bytes);
  }
  void Flush() override {
    Note();
    inner_.Flush();
  }
  host::ByteEvent WaitForByte(const host::TerminalWait& wait) override {
    Note();
    return inner_.WaitForByte(wait);
  }

 private:
  void Note() { seen_.insert(base::CurrentCallSite().offset); }
  host::StandardHandles& inner_;
  std::set<std::uint16_t>& seen_;
};

class RecordingFiles final : public host::Files {
 public:
  RecordingFiles(host::Files& inner, std::set<std::uint16_t>& seen) : inner_(inner), seen_(seen) {}
  char CurrentDrive() override { return inner_.CurrentDrive(); }
  std::optional<std::string> CurrentDirectory(char drive) override { return inner_.CurrentDirectory(drive); }
  OpenResult OpenForReading(std::string_view path) override {
    Note();
    return inner_.OpenForReading(path);
  }
  ReadResult Read(int handle, std::span<std::uint8_t> into) override {
    Note();
    return inner_.Read(handle, into);
  }
  bool Close(int handle) override {
    Note();
    return inner_.Close(handle);
  }

 private:
  void Note() { seen_.insert(base::CurrentCallSite().offset); }
  host::Files& inner_;
  std::set<std::uint16_t>& seen_;
};

class RecordingHost final : public host::Host {
 public:
  host::System& system() override { return fake.system_double; }
  host::StandardHandles& standard_handles() override { return standard_; }
  host::Files& files() override { return files_; }
  host::Display& OpenDisplay() override { return fake.display_double; }
  host::Keyboard& OpenKeyboard() override { return fake.keyboard_double; }

  testing_host::FakeHost fake;
  std::set<std::uint16_t> seen;

 private:
  RecordingStandardHandles standard_{fake.standard_double, seen};
  RecordingFiles files_{fake.files_double, seen};
};

const std::vector<std::string> kSeriesPaths{"C:\\SP.ASC", "C:\\TS.ASC", "C:\\TB.ASC",
                                            "C:\\TR.ASC", "C:\\ED.ASC", "C:\\MB.ASC"};

void WriteAllSeries(testing_host::FakeFiles& files) {
  for (const std::string& path : kSeriesPaths) files.files[path] = "940615,98.5,98.75,98.25,98.6,1234,5678\r\n";
}

// A whole run to Q: the sites current while the host is reached are exactly those pinned so.
TEST(CallSiteAddress, ARunReachesTheHostFromThePinnedSites) {
  RecordingHost host;
  WriteAllSeries(host.fake.files_double);
  host.fake.standard_double.input = "xQ";
  ASSERT_EQ(frame::RunProgram(host, board::RunEntry), 0);
  std::set<std::uint16_t> expected;
  for (const PinnedSite& site : kSites) {
    if (site.reaches_host) expected.insert(site.offsets.begin(), site.offsets.end());
  }
  EXPECT_EQ(host.seen, expected);
}

std::string ReportOfRun(testing_host::FakeHost& host) {
  frame::RunProgram(host, board::RunEntry);
  return host.standard_double.output;
}

std::string ExpectedReport(std::string_view message, const PinnedSite& site, unsigned series) {
  return testing_host::ExpectedReport(message, base::CodeLocation{kSegment, site.offsets.at(series)});
}

// Every loading call that can fail, failed in each series: the report gives its pinned address.
TEST(CallSiteAddress, EachFailingLoadCallReportsItsPinnedAddress) {
  for (unsigned series = 0; series < kSeriesPaths.size(); ++series) {
    SCOPED_TRACE("series " + std::to_string(series));
    const std::string& path = kSeriesPaths[series];
    {
      testing_host::FakeHost host;
      WriteAllSeries(host.files_double);
      host.files_double.files.erase(path);
      EXPECT_EQ(ReportOfRun(host), ExpectedReport("File not found", SiteAt("quote_loading.cc", 28), series));
    }
    {
      testing_host::FakeHost host;
      WriteAllSeries(host.files_double);
      host.files_double.failing_reads.insert(path);
      EXPECT_EQ(ReportOfRun(host), ExpectedReport("Path/File access error", SiteAt("quote_loading.cc", 29), series));
    }
    for (unsigned field = 0; field < 7; ++field) {
      testing_host::FakeHost host;
      WriteAllSeries(host.files_double);
      std::string record;
      for (unsigned f = 0; f < 7; ++f) record += (f == field ? "1E39" : "1") + std::string(f < 6 ? "," : "\r\n");
      host.files_double.files[path] = record;
      EXPECT_EQ(ReportOfRun(host), ExpectedReport("Overflow", SiteAt("quote_loading.cc", 31 + field), series))
          << "field " << field;
    }
  }
  // A failing close is met at the first series' close.
  testing_host::FakeHost host;
  WriteAllSeries(host.files_double);
  host.files_double.closes_fail = true;
  EXPECT_EQ(ReportOfRun(host), ExpectedReport("Path/File access error", SiteAt("quote_loading.cc", 40), 0));
}

}  // namespace
