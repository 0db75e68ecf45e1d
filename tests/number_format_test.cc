/*
 * Checks the text that numbers become, with and without a pattern, and how a pattern string is
 * read. Three tests loop over tables of value and expected text and print the float in hexadecimal
 * on a mismatch, so that the exact value is known. The pattern shapes and the non-finite values
 * are listed in the tests themselves.
 */
#include "console/number_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "base/run_time_error.h"
#include "support/number_format_cases.h"

namespace {

using console::FormatPattern;
using console::FormatSingle;
using namespace number_format_cases;

TEST(FreeForm, WorkedExamplesAndEdgeCases) {
  for (const FormatCase& c : kFreeForm) {
    EXPECT_EQ(FormatSingle(c.value), c.expected) << std::hexfloat << c.value;
  }
}

TEST(PatternForm, WorkedExamplesAndEdgeCasesOfTheBoardPattern) {
  for (const FormatCase& c : kBoardPattern) {
    EXPECT_EQ(FormatPattern(c.value, "#.####"), c.expected) << std::hexfloat << c.value;
  }
}

TEST(PatternForm, OtherPatternShapes) {
  for (const PatternCase& c : kOtherPatterns) {
    EXPECT_EQ(FormatPattern(c.value, c.pattern), c.expected) << c.pattern << " " << std::hexfloat << c.value;
  }
}

TEST(PatternForm, ReadsThePositionsOnBothSidesOfThePoint) {
  struct ParseCase {
    const char* pattern;
    int integer_positions;  // 0: refused
    int fraction_positions;
  };
  // The longest accepted patterns have 24 characters: 1 position, the point and 22 positions. One
  // more # makes 25, which is refused.
  const ParseCase cases[] = {
      {"#.####", 1, 4},
      {"###.#", 3, 1},
      {"#.######################", 1, 22},
      {"######################.#", 22, 1},
      {"#.#######################", 0, 0},  // 25 characters
      {"####", 0, 0},
      {".####", 0, 0},
      {"#.", 0, 0},
      {"#.##.#", 0, 0},
      {"#,###.##", 0, 0},
      {"", 0, 0},
  };
  for (const ParseCase& c : cases) {
    const std::optional<console::NumericPattern> parsed = console::ParseNumericPattern(c.pattern);
    // A refused pattern gives an empty optional, so the loop must go on before the lines that
    // dereference it.
    if (c.integer_positions == 0) {
      EXPECT_FALSE(parsed) << c.pattern;
      continue;
    }
    ASSERT_TRUE(parsed) << c.pattern;
    EXPECT_EQ(parsed->integer_positions, c.integer_positions) << c.pattern;
    EXPECT_EQ(parsed->fraction_positions, c.fraction_positions) << c.pattern;
  }
}

TEST(PatternForm, AnUnreadablePatternIsAnIllegalFunctionCall) {
  try {
    FormatPattern(1, "#,###");
    FAIL() << "no error raised";
  } catch (const base::RunTimeError& error) {
    EXPECT_EQ(error.number, 5);
  }
}

TEST(NumberFormats, NonFiniteValuesGiveAMarkerNotANumber) {
  const float infinity = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(FormatSingle(infinity), " INF");
  EXPECT_EQ(FormatSingle(-infinity), "-INF");
  EXPECT_EQ(FormatSingle(nan), " NAN");
  // With a pattern the marker gets a % in front and loses the leading blank of the free form: "
  // NAN" becomes "%NAN", while "-INF" keeps its sign.
  EXPECT_EQ(FormatPattern(-infinity, "#.####"), "%-INF");
  EXPECT_EQ(FormatPattern(nan, "#.####"), "%NAN");
}

}  // namespace
