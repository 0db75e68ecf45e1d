/*
 * Times the two ways of turning a Single into text, free form and by pattern, each over two sets
 * of 4096 values: arbitrary bit patterns and board-like prices. The values are made before the
 * timed loop, and the fixed seeds let runs be compared with each other.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "console/number_format.h"

namespace {

// Finite Singles spread over every exponent, the same ones on every run.
std::vector<float> AnySingles() {
  std::mt19937 random(1994);
  std::vector<float> values;
  while (values.size() < 4096) {
    // Random bits rather than a random range, so tiny and huge values come up as often as ordinary
    // ones. About 1 in 256 has the all-ones exponent of an infinity or NaN and is drawn again.
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(value)) values.push_back(value);
  }
  return values;
}

// Prices as the board shows them: four decimals below 10.
std::vector<float> BoardPrices() {
  std::mt19937 random(615);
  // The standard leaves the distribution's method to the library, so the values may differ between
  // standard libraries although the generator's output does not.
  std::uniform_real_distribution<float> price(0.5f, 6.0f);
  std::vector<float> values(4096);
  for (float& value : values) value = price(random);
  return values;
}

void FormatEachFreeForm(benchmark::State& state, const std::vector<float>& values) {
  // One buffer serves every call, so no allocation for the output is timed.
  std::array<char, console::kMaxFreeFormLength> out;
  for (auto _ : state) {
    for (const float value : values) benchmark::DoNotOptimize(console::FormatSingleInto(value, out));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

void FormatEachPattern(benchmark::State& state, const std::vector<float>& values) {
  // Parsed once, outside the timed loop. The result is dereferenced unchecked, so the text must be
  // a valid pattern.
  const console::NumericPattern pattern = *console::ParseNumericPattern("#.####");
  std::array<char, console::kMaxPatternFormLength> out;
  for (auto _ : state) {
    for (const float value : values) benchmark::DoNotOptimize(console::FormatPatternInto(value, pattern, out));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

void BM_FreeFormAnySingle(benchmark::State& state) { FormatEachFreeForm(state, AnySingles()); }
void BM_FreeFormBoardPrice(benchmark::State& state) { FormatEachFreeForm(state, BoardPrices()); }
// Most of these values do not fit the pattern's single place before the point, unlike the board
// prices.
void BM_PatternAnySingle(benchmark::State& state) { FormatEachPattern(state, AnySingles()); }
void BM_PatternBoardPrice(benchmark::State& state) { FormatEachPattern(state, BoardPrices()); }

BENCHMARK(BM_FreeFormAnySingle);
BENCHMARK(BM_FreeFormBoardPrice);
BENCHMARK(BM_PatternAnySingle);
BENCHMARK(BM_PatternBoardPrice);

}  // namespace
