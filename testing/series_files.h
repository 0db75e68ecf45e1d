#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace testing_host {

// The six quote series files in loading order, by the names a disk holds them
// under: the board's names upper-cased, as OpenInput asks for them.
inline constexpr std::array<std::string_view, 6> kSeriesFileNames{"SP.ASC", "TS.ASC", "TB.ASC",
                                                                  "TR.ASC", "ED.ASC", "MB.ASC"};

// The full DOS path of series `series` (0 to 5) on drive C: of the fake host,
// whose current directory there is the root.
inline std::string SeriesPath(std::size_t series) { return "C:\\" + std::string(kSeriesFileNames.at(series)); }

// All six paths, in loading order.
inline std::array<std::string, 6> SeriesPaths() {
  std::array<std::string, 6> paths;
  for (std::size_t series = 0; series < paths.size(); ++series) paths[series] = SeriesPath(series);
  return paths;
}

}  // namespace testing_host
