/*
 * Reads unsigned decimal text into whole numbers and into minutes held as milliseconds, in integer
 * arithmetic throughout, and gives nullopt for text that does not fit the form.
 */
#include "frame/plain_numbers.h"

#include <cstdint>
#include <limits>

namespace frame {
namespace {

bool AllDigits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Beyond a microsecond of a minute the digits cannot change the milliseconds.
constexpr std::size_t kFractionDigitsUsed = 9;
constexpr std::int64_t kMillisecondsPerMinute = 60'000;

}  // namespace

std::optional<int> ParseWholeNumber(std::string_view text) {
  if (text.empty() || !AllDigits(text)) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    value = value * 10 + (c - '0');
    // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
    if (value > std::numeric_limits<int>::max()) return std::nullopt;
  }
  return static_cast<int>(value);
}

std::optional<std::chrono::milliseconds> ParseMinutes(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  // Refuses "" and "."; "5." and ".5" pass.
  if (whole.empty() && fraction.empty()) return std::nullopt;
  // A second point lands in fraction and fails here.
  if (!AllDigits(whole) || !AllDigits(fraction)) return std::nullopt;

  std::int64_t minutes = 0;
  if (!whole.empty()) {
    const std::optional<int> parsed = ParseWholeNumber(whole);
    if (!parsed) return std::nullopt;
    minutes = *parsed;
  }
  std::int64_t numerator = 0;
  std::int64_t denominator = 1;
  for (const char c : fraction.substr(0, kFractionDigitsUsed)) {
    numerator = numerator * 10 + (c - '0');
    denominator *= 10;
  }
  // Adding half the divisor rounds to the nearest: "0.05" gives 5 over 100, so (600000 + 100) /
  // 200 = 3000 ms.
  const std::int64_t fraction_ms = (numerator * kMillisecondsPerMinute * 2 + denominator) / (denominator * 2);
  return std::chrono::milliseconds(minutes * kMillisecondsPerMinute + fraction_ms);
}

}  // namespace frame
