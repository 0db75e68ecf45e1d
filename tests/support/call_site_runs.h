#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "board/board_driver.h"
#include "frame/program.h"
#include "support/recording_host.h"
#include "testing/fake_host.h"
#include "testing/series_files.h"

// Whole runs of the program on the fake host that show the call sites' addresses:
// where the host is reached, and what each failing loading call reports.
namespace testing_host {

inline void WriteEverySeries(FakeFiles& files) {
  for (const std::string& path : SeriesPaths()) files.files[path] = "940615,98.5,98.75,98.25,98.6,1234,5678\r\n";
}

// The offsets of the sites current whenever a whole run to Q reaches the host.
inline std::set<std::uint16_t> SitesThatReachTheHost() {
  RecordingHost host;
  WriteEverySeries(host.fake.files_double);
  host.fake.standard_double.input = "xQ";
  frame::RunProgram(host, board::RunEntry);
  return host.seen;
}

// How a loading call is made to fail.
enum class LoadFailure { kMissingFile, kFailingRead, kOverflow, kFailingClose };

// The standard output of a run whose load of `series` fails; for kOverflow, in
// field `field` (0 to 6) of its one record.
inline std::string ReportOfFailingLoad(std::size_t series, LoadFailure failure, int field = 0) {
  FakeHost host;
  WriteEverySeries(host.files_double);
  const std::string path = SeriesPath(series);
  switch (failure) {
    case LoadFailure::kMissingFile:
      host.files_double.files.erase(path);
      break;
    case LoadFailure::kFailingRead:
      host.files_double.failing_reads.insert(path);
      break;
    case LoadFailure::kOverflow: {
      std::string record;
      for (int f = 0; f < 7; ++f) record += (f == field ? "1E39" : "1") + std::string(f < 6 ? "," : "\r\n");
      host.files_double.files[path] = record;
      break;
    }
    case LoadFailure::kFailingClose:
      host.files_double.closes_fail = true;  // met at the first series' close
      break;
  }
  frame::RunProgram(host, board::RunEntry);
  return host.standard_double.output;
}

}  // namespace testing_host
