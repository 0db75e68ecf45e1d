#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "console/number_format.h"
#include "support/number_format_cases.h"
#include "support/reference_number_format.h"

namespace {

using namespace number_format_cases;

// Every value is checked in the free form, in the board's pattern and in one of
// these, taken in turn, so that every shape meets values of every size.
constexpr const char* kPatternsInTurn[] = {
    "##.##",
    "#.#",
    "###.#",
    "#####.###",
    "#.######################",
    "######################.#",
    "##########.#######",
    "####.####",
};

// Compares the formats with the reference and keeps the first few differences.
class Comparison {
 public:
  void Check(float value) {
    ++checked_;
    Compare(value, "free form", console::FormatSingle(value), reference::FreeForm(value));
    Compare(value, "#.####", console::FormatPattern(value, "#.####"), reference::PatternForm(value, "#.####"));
    const char* pattern = kPatternsInTurn[checked_ % std::size(kPatternsInTurn)];
    Compare(value, pattern, console::FormatPattern(value, pattern), reference::PatternForm(value, pattern));
  }

  // The value and the Singles just around it.
  void CheckAround(float value, int steps) {
    if (!std::isfinite(value)) return;
    float below = value;
    float above = value;
    Check(value);
    for (int i = 0; i < steps; ++i) {
      below = std::nextafter(below, -INFINITY);
      above = std::nextafter(above, INFINITY);
      if (std::isfinite(below)) Check(below);
      if (std::isfinite(above)) Check(above);
    }
  }

  long checked() const { return checked_; }
  long mismatches() const { return mismatches_; }
  std::string report() const { return report_.str(); }

 private:
  void Compare(float value, const char* form, const std::string& actual, const std::string& expected) {
    if (actual == expected) return;
    if (++mismatches_ <= 10) {
      report_ << std::hexfloat << value << " (" << std::defaultfloat << value << ") " << form << ": \"" << actual
              << "\", reference \"" << expected << "\"\n";
    }
  }

  long checked_ = 0;
  long mismatches_ = 0;
  std::ostringstream report_;
};

float SingleFromText(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

std::string Digits(std::mt19937_64& random, int count) {
  std::string digits;
  for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + random() % 10);
  return digits;
}

TEST(NumberFormatReference, GivesTheWorkedExamples) {
  for (const FormatCase& c : kFreeForm) EXPECT_EQ(reference::FreeForm(c.value), c.expected) << c.value;
  for (const FormatCase& c : kBoardPattern) EXPECT_EQ(reference::PatternForm(c.value, "#.####"), c.expected) << c.value;
  for (const PatternCase& c : kOtherPatterns) {
    EXPECT_EQ(reference::PatternForm(c.value, c.pattern), c.expected) << c.pattern << " " << c.value;
  }
}

// Random bit patterns, the same number for each of the 255 exponents of finite
// Singles, subnormals included, with either sign.
TEST(NumberFormatProperty, RandomSinglesOfEveryExponentMatchTheReference) {
  constexpr int kPerExponent = 4000;
  std::mt19937_64 random(20260401);
  Comparison comparison;
  for (std::uint32_t exponent = 0; exponent < 255; ++exponent) {
    for (int i = 0; i < kPerExponent; ++i) {
      const auto sign_and_fraction = static_cast<std::uint32_t>(random());
      const std::uint32_t bits = (sign_and_fraction & 0x807F'FFFFu) | (exponent << 23);
      comparison.Check(std::bit_cast<float>(bits));
    }
  }
  EXPECT_GE(comparison.checked(), 1'000'000);
  EXPECT_EQ(comparison.mismatches(), 0) << comparison.report();
}

// Values whose fifth decimal is a 5: the rounding boundary of "#.####". Singles
// with a fraction in 32nds hold the half exactly; the others are the Singles
// nearest a decimal text ending in 5, and their neighbours.
TEST(NumberFormatProperty, FifthDecimalBoundariesMatchTheReference) {
  std::mt19937_64 random(5);
  Comparison comparison;
  for (int i = 0; i < 40'000; ++i) {
    const std::string sign = random() % 2 ? "-" : "";
    const std::string integer = std::to_string(i < 20'000 ? i % 20 : random() % 1'000'000);
    comparison.CheckAround(SingleFromText(sign + integer + "." + Digits(random, 4) + "5"), 2);
  }
  for (int i = 0; i < 40'000; ++i) {
    const double whole = static_cast<double>(random() % 200'000);
    const double odd_32nds = static_cast<double>(2 * (random() % 16) + 1) / 32;
    const float value = static_cast<float>(whole + odd_32nds);
    ASSERT_EQ(static_cast<double>(value), whole + odd_32nds);
    comparison.Check(random() % 2 ? -value : value);
  }
  EXPECT_EQ(comparison.mismatches(), 0) << comparison.report();
}

// Values whose eighth significant digit is a 5: the rounding boundary of the free
// form, at every power of ten; and the exact halves among whole Singles.
TEST(NumberFormatProperty, SeventhDigitBoundariesMatchTheReference) {
  std::mt19937_64 random(7);
  Comparison comparison;
  for (int power = -46; power <= 38; ++power) {
    for (int i = 0; i < 500; ++i) {
      const std::string text =
          std::to_string(1 + random() % 9) + "." + Digits(random, 6) + "5e" + std::to_string(power);
      comparison.CheckAround(SingleFromText(text), 2);
      comparison.CheckAround(-SingleFromText(text), 1);
    }
  }
  for (int i = 0; i < 20'000; ++i) {
    // 10000005 to 16777215 ending in 5, and n + 0.5 with seven digits in n.
    comparison.Check(static_cast<float>(10'000'005 + 10 * (random() % 677'721)));
    comparison.Check(static_cast<float>(1'000'000 + random() % 7'388'608) + 0.5f);
  }
  EXPECT_EQ(comparison.mismatches(), 0) << comparison.report();
}

// Powers of ten and the values just below them, where a carry adds a digit.
TEST(NumberFormatProperty, PowersOfTenAndTheirNeighboursMatchTheReference) {
  Comparison comparison;
  for (int power = -45; power <= 38; ++power) {
    for (const char* lead : {"1", "9.9999995", "9.99995", "5", "0.99995"}) {
      const float value = SingleFromText(std::string(lead) + "e" + std::to_string(power));
      comparison.CheckAround(value, 4);
      comparison.CheckAround(-value, 4);
    }
  }
  EXPECT_EQ(comparison.mismatches(), 0) << comparison.report();
}

}  // namespace
