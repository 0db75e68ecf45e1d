// Checks FormatSingle and FormatPattern "#.####" for every finite Single against
// the test reference, on all cores, and prints the first differences in hexfloat.
//
//   qtboard_exhaustive_number_formats [first_bits last_bits]
//
// The optional bounds (hex or decimal bit patterns, both included) check a part of
// the range. Exit code 0 when nothing differs.

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/number_format.h"
#include "support/reference_number_format.h"

namespace {

// Bit patterns a worker claims at a time; the full range of 2^32 patterns makes 65536 chunks.
constexpr std::uint64_t kChunk = 1 << 16;
constexpr int kMostReported = 10;
constexpr int kSecondsBetweenReports = 60;
constexpr char kBoardPattern[] = "#.####";

// Both ends are included. 64 bits are needed because the full range has 2^32 patterns, one more
// than 32 bits can hold.
struct Range {
  std::uint64_t first = 0;
  std::uint64_t last = 0xFFFF'FFFF;
  std::uint64_t size() const { return last - first + 1; }
};

// Work shared by several threads calling Work() on one object. They meet only in the atomic
// counters and, for printing, in the mutex, so no chunk is handed out twice.
class ExhaustiveRun {
 public:
  explicit ExhaustiveRun(Range range) : range_(range) {}

  void Work() {
    for (;;) {
      // fetch_add gives each caller its own chunk number. On the full range chunk 65536 would
      // begin at 0x1'0000'0000, past the last pattern, and that ends the worker.
      const std::uint64_t begin = range_.first + next_chunk_.fetch_add(1) * kChunk;
      if (begin > range_.last || stop_.load()) return;
      // The last chunk is clipped: for bounds 0x10 and 0x20, begin + kChunk - 1 is 0x1000F and end
      // becomes 0x20.
      const std::uint64_t end = std::min(begin + kChunk - 1, range_.last);
      std::uint64_t finite = 0;
      // The counter has 64 bits so that it can pass 0xFFFF'FFFF; with 32 it would wrap to 0 and
      // the loop would not end.
      for (std::uint64_t bits = begin; bits <= end; ++bits) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        // Infinities and NaNs have no reference text. They are 2^24 of the 2^32 patterns, which
        // leaves 4278190080 to check.
        if (!std::isfinite(value)) continue;
        ++finite;
        Compare(value, "free form", console::FormatSingle(value), reference::FreeForm(value));
        Compare(value, kBoardPattern, console::FormatPattern(value, kBoardPattern),
                reference::PatternForm(value, kBoardPattern));
      }
      // Added once a chunk, to keep the threads from contending for the counters on each value.
      // done_ also counts the patterns skipped above, so that it reaches range_.size().
      checked_ += finite;
      done_ += end - begin + 1;
    }
  }

  void ReportProgress(std::chrono::steady_clock::time_point start) const {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "%5.1f%% of the bit patterns, %" PRIu64 " finite Singles checked, %.0f s\n",
                 100.0 * static_cast<double>(done_.load()) / static_cast<double>(range_.size()), checked_.load(),
                 seconds);
  }

  bool finished() const { return done_.load() >= range_.size() || stop_.load(); }
  std::uint64_t checked() const { return checked_.load(); }
  int mismatches() const { return mismatches_.load(); }

 private:
  void Compare(float value, const char* form, const std::string& actual, const std::string& expected) {
    if (actual == expected) return;
    // The increment hands each mismatch its own number, even when threads find them at once, so
    // exactly the first ten are printed. Workers look at stop_ only between chunks, so the total
    // may end above ten.
    const int count = ++mismatches_;
    if (count >= kMostReported) stop_ = true;
    if (count > kMostReported) return;
    const std::lock_guard<std::mutex> lock(report_mutex_);
    std::printf("MISMATCH %a (0x%08" PRIx32 ") %s: \"%s\", reference \"%s\"\n", static_cast<double>(value),
                std::bit_cast<std::uint32_t>(value), form, actual.c_str(), expected.c_str());
    // Flushed at once so that a difference shows during a long run even when the output goes to a
    // pipe or a file.
    std::fflush(stdout);
  }

  const Range range_;
  std::atomic<std::uint64_t> next_chunk_{0};
  std::atomic<std::uint64_t> done_{0};
  std::atomic<std::uint64_t> checked_{0};
  std::atomic<int> mismatches_{0};
  std::atomic<bool> stop_{false};
  std::mutex report_mutex_;
};

bool ParseRange(int argc, char** argv, Range& range) {
  if (argc == 1) return true;
  if (argc != 3) return false;
  // Base 0 lets strtoull take the prefix 0x as hexadecimal.
  range.first = std::strtoull(argv[1], nullptr, 0);
  range.last = std::strtoull(argv[2], nullptr, 0);
  return range.first <= range.last && range.last <= 0xFFFF'FFFF;
}

}  // namespace

int main(int argc, char** argv) {
  Range range;
  if (!ParseRange(argc, argv, range)) {
    std::fprintf(stderr, "usage: %s [first_bits last_bits]\n", argv[0]);
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  ExhaustiveRun run(range);
  // hardware_concurrency may return 0 when the number is not known, and at least one worker is
  // needed.
  const unsigned thread_count = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < thread_count; ++i) workers.emplace_back([&run] { run.Work(); });
  // Looks once a second, so the run may end up to a second after the last chunk.
  for (int second = 1; !run.finished(); ++second) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    if (second % kSecondsBetweenReports == 0) run.ReportProgress(start);
  }
  // After an early stop, workers may still be finishing their chunks; the totals below are final
  // only once all have joined.
  for (std::thread& worker : workers) worker.join();

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("bits 0x%08" PRIx64 " to 0x%08" PRIx64 ": %" PRIu64
              " finite Singles, %d mismatches%s, %u threads, %.0f s\n",
              range.first, range.last, run.checked(), run.mismatches(),
              run.mismatches() >= kMostReported ? " (stopped early)" : "", thread_count, seconds);
  return run.mismatches() == 0 ? 0 : 1;
}
