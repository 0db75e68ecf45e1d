#pragma once

#include <limits>

// The expected texts of the two number forms, shared by the tests of the formats
// and of the test reference. Values are written as they would be read from a
// quote series file: the Single nearest to the decimal text.

namespace number_format_cases {

struct FormatCase {
  float value;
  const char* expected;
};

struct PatternCase {
  const char* pattern;
  float value;
  const char* expected;
};

inline constexpr float kLargest = std::numeric_limits<float>::max();
inline constexpr float kSmallestNormal = std::numeric_limits<float>::min();
inline constexpr float kSmallestSubnormal = std::numeric_limits<float>::denorm_min();

inline constexpr FormatCase kFreeForm[] = {
    // The worked examples, as read from a quote series file.
    {0.985f, " .985"},
    {4.5635f, " 4.5635"},
    {0.98765f, " .98765"},
    {5.12345f, " 5.12345"},
    {2.03125f, " 2.03125"},
    {0.99996f, " .99996"},
    {10.5f, " 10.5"},
    {15, " 15"},
    {99999, " 99999"},
    {-0.25f, "-.25"},
    {-0.00004f, "-.00004"},
    {-1.5f, "-1.5"},
    {-12345, "-12345"},
    {0, " 0"},
    {0.0001f, " .0001"},  // held as 0.0000999999974...: a carry out of seven nines
    {940615, " 940615"},
    {1234567, " 1234567"},
    {1234567.5f, " 1234568"},        // an exact half goes up
    {19940615.0f, " 1.994062E+07"},  // held as 19940616
    {12345678, " 1.234568E+07"},
    {10000000, " 1E+07"},
    {0.0000123f, " .0000123"},
    {0.00001234f, " 1.234E-05"},
    // Zero and the limits of the fixed form.
    {-0.0f, " 0"},
    {9999999, " 9999999"},
    {0.0000001f, " .0000001"},
    {0.00000012f, " 1.2E-07"},
    {0.5f, " .5"},
    {100, " 100"},
    // Digits the held value gives, not the decimal text.
    {9.9999995f, " 9.999999"},  // held as 9.99999904...
    {0.99999994f, " .9999999"},
    {99999.99f, " 99999.99"},  // held as 99999.9921875
    {0.3333333333f, " .3333333"},
    // The ends of the Single range, and negative exponents below ten.
    {kLargest, " 3.402823E+38"},
    {-kLargest, "-3.402823E+38"},
    {kSmallestNormal, " 1.175494E-38"},
    {kSmallestSubnormal, " 1.401298E-45"},
    {-kSmallestSubnormal, "-1.401298E-45"},
    {1e-10f, " 1E-10"},
    {-2.5e-8f, "-2.5E-08"},
};

inline constexpr FormatCase kBoardPattern[] = {
    // The worked examples.
    {0.985f, "0.9850"},
    {4.5635f, "4.5635"},  // held as 4.56349992...: its digits, not its text
    {0.98765f, "0.9876"},
    {5.12345f, "5.1234"},
    {2.03125f, "2.0313"},  // an exact half goes up
    {0.99996f, "1.0000"},  // a carry into the integer digit
    {10.5f, "%10.5000"},
    {15, "%15.0000"},
    {99999, "%99999.0000"},
    {-0.25f, "-.2500"},
    {-0.00004f, "-.0000"},
    {-1.5f, "%-1.5000"},
    {-12345, "%-.1235E+05"},
    {0, "0.0000"},
    {0.0001f, "0.0001"},
    {940615, "%0.9406E+06"},
    {1234567, "%0.1235E+07"},
    {1234567.5f, "%0.1235E+07"},
    {19940615.0f, "%0.1994E+08"},
    {12345678, "%0.1235E+08"},
    {10000000, "%0.1000E+08"},
    {0.0000123f, "0.0000"},
    {0.00001234f, "0.0000"},
    // Zero, and negative values that round to zero.
    {-0.0f, "0.0000"},
    {-0.00005f, "-.0000"},  // held as -0.0000499999987...
    {0.00005f, "0.0000"},
    {-kSmallestSubnormal, "-.0000"},
    // A carry that changes the layout.
    {9.99996f, "%10.0000"},
    {-0.99996f, "%-1.0000"},
    {0.99999994f, "1.0000"},
    {99995000, "%0.1000E+09"},  // 9999|5 carries into a fifth digit
    {-99995, "%-.1000E+06"},
    // The overflow limits.
    {99999.99f, "%99999.9922"},
    {100000, "%0.1000E+06"},
    {-9999, "%-9999.0000"},
    {-10000, "%-.1000E+05"},
    {-12345.6789f, "%-.1235E+05"},
    {100000.0078125f, "%0.1000E+06"},
    {kLargest, "%0.3403E+39"},
    {-kLargest, "%-.3403E+39"},
};

inline constexpr PatternCase kOtherPatterns[] = {
    {"##.##", 0.5f, " 0.50"},
    {"##.##", -0.5f, "-0.50"},
    {"##.##", 0, " 0.00"},
    {"##.##", -0.004f, "-0.00"},
    {"##.##", 5, " 5.00"},
    {"##.##", 12.345f, "12.35"},  // held as 12.3450002...
    {"##.##", -12.5f, "%-12.50"},
    {"##.##", 1234567, "% 1.23E+06"},
    {"##.##", -1234567, "%-1.23E+06"},
    {"#.#", 0.05f, "0.1"},  // held as 0.0500000007...
    {"#.#", 0.25f, "0.3"},
    {"#.#", -0.25f, "-.3"},
    {"#.#", 123456, "%0.1E+06"},
    {"###.##", 99.995f, "100.00"},  // held as 99.9950027...
    {"###.##", 12345678, "% 12.35E+06"},
    {"#.######################", 0.3333333333f, "0.3333333432674407958984"},
    {"#.######################", kSmallestSubnormal, "0.0000000000000000000000"},
    {"#.######################", kLargest, "%0.3402823466385288598117E+39"},
    {"######################.#", kLargest, "% 340282346638528859811.7E+18"},
    {"######################.#", -kLargest, "%-340282346638528859811.7E+18"},
};

}  // namespace number_format_cases
