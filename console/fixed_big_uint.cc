/*
 * Does exact whole-number arithmetic in place on 32-bit limbs, so that a scaled magnitude can
 * become decimal digits without rounding error. After a change Trim lowers used_ past zero limbs
 * at the top, so zero is held as used_ == 0. Limbs at or above used_ stay zero, and ShiftLeft
 * relies on this when it reads one limb past the old top. Digits come from dividing a copy by a
 * billion until nothing is left.
 */
#include "console/fixed_big_uint.h"

#include <algorithm>
#include <cassert>

namespace console {
namespace {

constexpr int kLimbBits = 32;
constexpr std::uint32_t kBillion = 1'000'000'000;
constexpr int kDigitsPerBillion = 9;
constexpr std::array<std::uint32_t, kDigitsPerBillion> kSmallPowersOfTen = {
    1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000};

}  // namespace

FixedBigUint::FixedBigUint(std::uint32_t value) {
  limbs_[0] = value;
  used_ = value != 0 ? 1 : 0;
}

void FixedBigUint::MultiplyBy(std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (int i = 0; i < used_; ++i) {
    // The largest case, (2^32 - 1) × (2^32 - 1) + (2^32 - 1), is still below 2^64, so adding the
    // carry cannot overflow.
    const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
    limbs_[i] = static_cast<std::uint32_t>(product);
    carry = product >> kLimbBits;
  }
  if (carry != 0) {
    assert(used_ < kLimbs);
    limbs_[used_++] = static_cast<std::uint32_t>(carry);
  }
  Trim();
}

void FixedBigUint::MultiplyByPowerOfTen(int exponent) {
  // For 10^20 this multiplies by a billion twice and then by 100 from the table, whose last entry
  // is 10^8.
  for (; exponent >= kDigitsPerBillion; exponent -= kDigitsPerBillion) MultiplyBy(kBillion);
  if (exponent > 0) MultiplyBy(kSmallPowersOfTen[exponent]);
}

void FixedBigUint::ShiftLeft(int bits) {
  if (used_ == 0 || bits == 0) return;
  const int whole = bits / kLimbBits;
  const int part = bits % kLimbBits;
  const int top = used_ - 1 + whole;
  used_ = std::min(kLimbs, top + 2);
  // Goes from the top down, because a limb is built from itself and lower ones, which must still
  // hold their old values. The extra limb takes bits pushed out of the top: 1 shifted by 33 has
  // whole 1, part 1 and used_ 3, gives limbs {0, 2, 0}, and Trim leaves two.
  for (int i = used_ - 1; i >= 0; --i) {
    const int source = i - whole;
    const std::uint32_t high = source >= 0 && source < kLimbs ? limbs_[source] : 0;
    const std::uint32_t low = source >= 1 && source <= kLimbs ? limbs_[source - 1] : 0;
    // Without the test, part 0 would shift a 32-bit value by 32, which is undefined.
    limbs_[i] = part == 0 ? high : (high << part) | (low >> (kLimbBits - part));
  }
  Trim();
}

void FixedBigUint::ShiftRight(int bits) {
  const int whole = bits / kLimbBits;
  const int part = bits % kLimbBits;
  if (whole >= used_) {
    limbs_.fill(0);
    used_ = 0;
    return;
  }
  for (int i = 0; i < used_; ++i) {
    const int source = i + whole;
    const std::uint32_t low = source < used_ ? limbs_[source] : 0;
    const std::uint32_t high = source + 1 < used_ ? limbs_[source + 1] : 0;
    limbs_[i] = part == 0 ? low : (low >> part) | (high << (kLimbBits - part));
  }
  Trim();
}

void FixedBigUint::DivideByPowerOfTen(int exponent) {
  for (; exponent >= kDigitsPerBillion; exponent -= kDigitsPerBillion) DivideBy(kBillion);
  if (exponent > 0) DivideBy(kSmallPowersOfTen[exponent]);
}

std::uint32_t FixedBigUint::DivideBy(std::uint32_t divisor) {
  std::uint64_t remainder = 0;
  for (int i = used_ - 1; i >= 0; --i) {
    // The remainder is below the divisor, so the quotient fits in one limb. The divisor must not
    // be zero.
    const std::uint64_t dividend = (remainder << kLimbBits) | limbs_[i];
    limbs_[i] = static_cast<std::uint32_t>(dividend / divisor);
    remainder = dividend % divisor;
  }
  Trim();
  return static_cast<std::uint32_t>(remainder);
}

int FixedBigUint::ToDecimalDigits(std::span<char> out) const {
  // Nine digits at a time, least significant group first.
  std::array<std::uint32_t, kMaxDecimalDigits / kDigitsPerBillion + 1> groups{};
  int group_count = 0;
  FixedBigUint rest = *this;
  // The body runs once even for zero, which gives the group that prints as "0". 1'000'000'005
  // gives groups 5 and 1, written "1" and then "000000005".
  do {
    groups[group_count++] = rest.DivideBy(kBillion);
  } while (!rest.IsZero());

  int length = 0;
  for (int g = group_count - 1; g >= 0; --g) {
    char group_digits[kDigitsPerBillion];
    std::uint32_t group = groups[g];
    for (int d = kDigitsPerBillion - 1; d >= 0; --d, group /= 10) group_digits[d] = static_cast<char>('0' + group % 10);
    int first = 0;
    // Only the leading group drops its leading zeros; a zero keeps one digit.
    if (g == group_count - 1) {
      while (first < kDigitsPerBillion - 1 && group_digits[first] == '0') ++first;
    }
    for (int d = first; d < kDigitsPerBillion; ++d) out[static_cast<std::size_t>(length++)] = group_digits[d];
  }
  return length;
}

void FixedBigUint::Trim() {
  while (used_ > 0 && limbs_[used_ - 1] == 0) --used_;
}

}  // namespace console
