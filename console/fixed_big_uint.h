#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace console {

// An unsigned integer of up to 320 bits in a fixed array, for exact decimal work on
// a Single's magnitude: the largest one the number formats build is a significand
// times 10^69 (about 253 bits). No heap, so formatting a number never allocates.
// The callers keep within the capacity; nothing here checks it.
class FixedBigUint {
 public:
  static constexpr int kLimbs = 10;
  // Decimal digits of 2^320 - 1.
  static constexpr int kMaxDecimalDigits = 97;

  explicit FixedBigUint(std::uint32_t value);

  void MultiplyBy(std::uint32_t factor);
  void MultiplyByPowerOfTen(int exponent);
  void ShiftLeft(int bits);
  // The division and shift below round down, and floor divisions compose: dividing
  // by a and then by b gives the floor of the quotient by a times b.
  void ShiftRight(int bits);
  void DivideByPowerOfTen(int exponent);
  // Returns the remainder.
  std::uint32_t DivideBy(std::uint32_t divisor);

  bool IsZero() const { return used_ == 0; }

  // The decimal digits, most significant first, "0" for zero; `out` holds at
  // least kMaxDecimalDigits. Returns how many were written.
  int ToDecimalDigits(std::span<char> out) const;

 private:
  void Trim();

  std::array<std::uint32_t, kLimbs> limbs_{};  // least significant first
  int used_ = 0;                               // limbs in use; the top one is not zero
};

}  // namespace console
