// Prints the addresses that runs of the program report and reach the host from, so
// that two builds of the board procedure can be compared.

#include <cstdio>
#include <string>

#include "support/call_site_runs.h"
#include "testing/series_files.h"

int main() {
  using testing_host::LoadFailure;
  std::printf("reaching the host:");
  for (const std::uint16_t offset : testing_host::SitesThatReachTheHost()) std::printf(" %04X", unsigned{offset});
  std::printf("\n");
  const auto print = [](const char* what, std::size_t series, const std::string& output) {
    std::printf("%s, series %zu:%s", what, series, output.c_str());
  };
  for (std::size_t series = 0; series < testing_host::kSeriesFileNames.size(); ++series) {
    print("missing", series, testing_host::ReportOfFailingLoad(series, LoadFailure::kMissingFile));
    print("failing read", series, testing_host::ReportOfFailingLoad(series, LoadFailure::kFailingRead));
    for (int field = 0; field < 7; ++field) {
      print("overflow", series, testing_host::ReportOfFailingLoad(series, LoadFailure::kOverflow, field));
    }
  }
  print("failing close", 0, testing_host::ReportOfFailingLoad(0, LoadFailure::kFailingClose));
  return 0;
}
