/*
 * Tests a big unsigned integer of fixed size through its decimal text. Each table row starts from
 * a 32-bit number, applies shifts or multiplications and divisions in place, and compares all
 * digits of the result with a known value. The rows cross 32-bit boundaries and go up to 2^319. A
 * separate test checks the remainder that a division returns.
 */
#include "console/fixed_big_uint.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

namespace {

using console::FixedBigUint;

// ToDecimalDigits fills the front of the array and returns how many digits it wrote; the rest
// stays uninitialized, so the string is built from that count.
std::string Decimal(const FixedBigUint& number) {
  std::array<char, FixedBigUint::kMaxDecimalDigits> digits;
  return std::string(digits.data(), static_cast<std::size_t>(number.ToDecimalDigits(digits)));
}

struct BigCase {
  const char* name;
  std::uint32_t start;
  std::function<void(FixedBigUint&)> apply;
  const char* expected;
};

TEST(FixedBigUint, ArithmeticAcrossLimbBoundaries) {
  const BigCase cases[] = {
      {"zero", 0, [](FixedBigUint&) {}, "0"},
      {"zero shifted", 0, [](FixedBigUint& n) { n.ShiftLeft(100); }, "0"},
      {"one limb", 4294967295u, [](FixedBigUint&) {}, "4294967295"},
      {"2^31", 1, [](FixedBigUint& n) { n.ShiftLeft(31); }, "2147483648"},
      {"2^32", 1, [](FixedBigUint& n) { n.ShiftLeft(32); }, "4294967296"},
      {"2^33", 1, [](FixedBigUint& n) { n.ShiftLeft(33); }, "8589934592"},
      {"2^64", 1, [](FixedBigUint& n) { n.ShiftLeft(64); }, "18446744073709551616"},
      {"2^100", 1, [](FixedBigUint& n) { n.ShiftLeft(100); }, "1267650600228229401496703205376"},
      {"2^255", 1, [](FixedBigUint& n) { n.ShiftLeft(255); },
       "57896044618658097711785492504343953926634992332820282019728792003956564819968"},
      {"2^319, the widest", 1, [](FixedBigUint& n) { n.ShiftLeft(319); },
       "1067993517960455041197510853084776057301352261178326384973520803911109862890320275011481043468288"},
      {"2^319 >> 37", 1,
       [](FixedBigUint& n) {
         n.ShiftLeft(319);
         // Leaves 2^282, as 319 - 37 = 282.
         n.ShiftRight(37);
       },
       "7770675568902916283677847627294075626569627356208558085007249638955617140820833992704"},
      {"shift right rounds down", 12345,
       [](FixedBigUint& n) {
         n.ShiftLeft(200);
         n.ShiftRight(64);
       },
       // (12345 << 200) >> 64 = 12345 << 136
       "1075401169827580244852572039358765714028625920"},
      {"shift out everything", 7,
       [](FixedBigUint& n) {
         // 7 takes 3 bits, so shifted left by 40 it is 43 bits wide, and a right shift by 43
         // removes the last of them.
         n.ShiftLeft(40);
         n.ShiftRight(43);
       },
       "0"},
      {"powers of ten, up and down", 4294967295u,
       [](FixedBigUint& n) {
         // The product is 232 bits wide before the division brings it back to 4294967295 times
         // 10^5.
         n.MultiplyByPowerOfTen(60);
         n.DivideByPowerOfTen(55);
       },
       "429496729500000"},
      {"division rounds down", 999, [](FixedBigUint& n) { n.DivideByPowerOfTen(1); }, "99"},
      {"zeros inside a nine-digit group", 1,
       [](FixedBigUint& n) {
         // 7 times 10^18 has two groups of nine zeros below the 7; a conversion that dropped
         // leading zeros within a group would shorten the number.
         n.MultiplyByPowerOfTen(18);
         n.MultiplyBy(7);
       },
       "7000000000000000000"},
  };
  for (const BigCase& c : cases) {
    FixedBigUint number(c.start);
    c.apply(number);
    EXPECT_EQ(Decimal(number), c.expected) << c.name;
  }
}

TEST(FixedBigUint, DivideByGivesTheRemainder) {
  FixedBigUint number(1);
  number.ShiftLeft(100);
  // The number itself becomes the quotient and the remainder is returned: 1267650680090222247180 *
  // 999999937 + 704777716 is 2^100.
  EXPECT_EQ(number.DivideBy(999999937), 704777716u);
  EXPECT_EQ(Decimal(number), "1267650680090222247180");
}

}  // namespace
