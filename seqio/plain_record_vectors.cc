/*
 * Turns record text into 64-bit masks, one bit per byte with the lowest bit for the first, and
 * runs one shared scan template over the text in an SSE2 and an AVX2 form. In either form Test
 * marks the bytes of a set with 0xFF lanes, Bits packs the lanes into an integer, and Masks,
 * Common and Unpaired join the pieces until they cover 64 bytes. Both structs are stateless and
 * serve as the template argument of plain_masks::SupersededLength, so a change to a mask in one
 * needs the same change in the other. The AVX2 entry may be called only once ProcessorHasAvx2 has
 * returned true.
 */
#include "seqio/plain_record_vectors.h"

#if defined(QTBOARD_PLAIN_VECTORS)

#include <immintrin.h>

#include <array>
#include <cstdint>

#include "seqio/plain_record_masks.h"

namespace seqio::plain_vectors {
namespace {

using plain_masks::ByteSet;

// Sixteen bytes at a time, the baseline of every x86-64 processor.
struct Sse2 {
  // The range and the added bytes are joined first and the taken bytes removed last, so a taken
  // byte stays out even where the range holds it.
  template <ByteSet kSet>
  static __m128i Test(__m128i v) {
    __m128i in = _mm_setzero_si128();
    // These compares are signed: bytes from 0x80 up count as negative and fall below an ASCII
    // range. A high of 0x7F would become -128 in high + 1 and match nothing. A set with low above
    // high has no range, just its added bytes.
    if constexpr (kSet.low <= kSet.high) {
      in = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(static_cast<char>(kSet.low - 1))),
                         _mm_cmplt_epi8(v, _mm_set1_epi8(static_cast<char>(kSet.high + 1))));
    }
    // Setting bit 0x20 turns 'E' (0x45) into 'e' (0x65), so a folded set must give its added bytes
    // with that bit set. The range and the taken bytes are still compared with the unfolded v.
    const __m128i compared = kSet.folded ? _mm_or_si128(v, _mm_set1_epi8(0x20)) : v;
    if constexpr (kSet.added_count > 0) in = _mm_or_si128(in, _mm_cmpeq_epi8(compared, _mm_set1_epi8(kSet.added[0])));
    if constexpr (kSet.added_count > 1) in = _mm_or_si128(in, _mm_cmpeq_epi8(compared, _mm_set1_epi8(kSet.added[1])));
    if constexpr (kSet.taken_count > 0) in = _mm_andnot_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(kSet.taken[0])), in);
    if constexpr (kSet.taken_count > 1) in = _mm_andnot_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(kSet.taken[1])), in);
    return in;
  }

  static __m128i Load(const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
  static std::uint64_t Bits(__m128i v) { return static_cast<std::uint16_t>(_mm_movemask_epi8(v)); }

  // Without a popcount instruction in the baseline, std::popcount is a library call.
  static int CountBits(std::uint64_t bits) {
    // Sums neighbouring bits into pairs, then nibbles, then bytes: a byte of 0xFF becomes 0xAA,
    // 0x44 and at last 8. The multiplication gathers the eight byte counts in the top byte, where
    // even the largest total, 64, fits.
    bits -= bits >> 1 & 0x5555555555555555;
    bits = (bits & 0x3333333333333333) + (bits >> 2 & 0x3333333333333333);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return static_cast<int>(bits * 0x0101010101010101 >> 56);
  }

  template <ByteSet kSet>
  static std::uint64_t Mask(const __m128i (&v)[4]) {
    return Bits(Test<kSet>(v[0])) | Bits(Test<kSet>(v[1])) << 16 | Bits(Test<kSet>(v[2])) << 32 |
           Bits(Test<kSet>(v[3])) << 48;
  }

  template <ByteSet... kSets>
  static std::array<std::uint64_t, sizeof...(kSets)> Masks(const char* at) {
    const __m128i v[4] = {Load(at), Load(at + 16), Load(at + 32), Load(at + 48)};
    return {Mask<kSets>(v)...};
  }

  // Sixteen of the 64 bytes: the decimal bytes, the terminators, the points and the
  // bytes for attention.
  static std::array<std::uint64_t, 4> CommonPart(const char* at) {
    const __m128i v = Load(at);
    const __m128i decimal = Test<plain_masks::kDecimalBytes>(v);
    const __m128i terminator = Test<plain_masks::kTerminatorBytes>(v);
    const __m128i line_feed = Test<plain_masks::kLineFeeds>(v);
    const __m128i known = _mm_or_si128(_mm_or_si128(decimal, terminator), line_feed);
    // Loading from one byte back puts each byte's predecessor in its lane, so at[-1] must be
    // readable even for the first block.
    const __m128i after_cr = Test<plain_masks::kCarriageReturns>(Load(at - 1));
    // A byte needs attention when it is in none of the three sets, or when exactly one of "is an
    // LF" and "follows a CR" holds. The LF of a CR LF pair has both, which cancel; for a CR
    // followed by 'x' the bit falls on the 'x'.
    const __m128i attention =
        _mm_or_si128(_mm_andnot_si128(known, _mm_set1_epi8(-1)), _mm_xor_si128(line_feed, after_cr));
    return {Bits(decimal), Bits(terminator), Bits(Test<plain_masks::kPoints>(v)), Bits(attention)};
  }

  static plain_masks::CommonMasks Common(const char* at) {
    plain_masks::CommonMasks m{0, 0, 0, 0};
    for (int part = 0; part < 4; ++part) {
      // A pair split between parts is still seen whole: with a CR at byte 15 and an LF at byte 16,
      // part 1 looks back to byte 15.
      const auto [decimal, terminator, point, attention] = CommonPart(at + 16 * part);
      m.decimal |= decimal << (16 * part);
      m.terminator |= terminator << (16 * part);
      m.point |= point << (16 * part);
      m.attention |= attention << (16 * part);
    }
    return m;
  }

  // An LF after no CR, or the byte after a CR that is no LF.
  static std::uint64_t Unpaired(const char* at, int offset) {
    const __m128i line_feed = Test<plain_masks::kLineFeeds>(Load(at + offset));
    // A CR at byte 63 sets no bit in this block; what follows it is judged as byte 0 of the next
    // 64.
    const __m128i after_cr = Test<plain_masks::kCarriageReturns>(Load(at + offset - 1));
    return Bits(_mm_xor_si128(line_feed, after_cr)) << offset;
  }
  static std::uint64_t Unpaired(const char* at) {
    return Unpaired(at, 0) | Unpaired(at, 16) | Unpaired(at, 32) | Unpaired(at, 48);
  }
};

// Allows AVX2 code in single functions while the rest keeps to the baseline. Each function that
// uses the 256-bit intrinsics needs it, or the compiler refuses to inline them.
#define QTBOARD_AVX2 __attribute__((target("avx2,bmi,popcnt")))

// Thirty-two bytes at a time, on processors that have AVX2.
struct Avx2 {
  template <ByteSet kSet>
  QTBOARD_AVX2 static __m256i Test(__m256i v) {
    __m256i in = _mm256_setzero_si256();
    // AVX2 has no less-than compare for bytes, so the upper bound is tested by a greater-than with
    // its operands swapped.
    if constexpr (kSet.low <= kSet.high) {
      in = _mm256_and_si256(_mm256_cmpgt_epi8(v, _mm256_set1_epi8(static_cast<char>(kSet.low - 1))),
                            _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(kSet.high + 1)), v));
    }
    const __m256i compared = kSet.folded ? _mm256_or_si256(v, _mm256_set1_epi8(0x20)) : v;
    if constexpr (kSet.added_count > 0) {
      in = _mm256_or_si256(in, _mm256_cmpeq_epi8(compared, _mm256_set1_epi8(kSet.added[0])));
    }
    if constexpr (kSet.added_count > 1) {
      in = _mm256_or_si256(in, _mm256_cmpeq_epi8(compared, _mm256_set1_epi8(kSet.added[1])));
    }
    if constexpr (kSet.taken_count > 0) {
      in = _mm256_andnot_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(kSet.taken[0])), in);
    }
    if constexpr (kSet.taken_count > 1) {
      in = _mm256_andnot_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(kSet.taken[1])), in);
    }
    return in;
  }

  QTBOARD_AVX2 static __m256i Load(const char* at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)); }
  // The cast to 32 unsigned bits matters: a match in byte 31 makes the int negative, and widening
  // it directly would set the upper 32 bits too.
  QTBOARD_AVX2 static std::uint64_t Bits(__m256i v) { return static_cast<std::uint32_t>(_mm256_movemask_epi8(v)); }
  QTBOARD_AVX2 static int CountBits(std::uint64_t bits) { return __builtin_popcountll(bits); }

  template <ByteSet kSet>
  QTBOARD_AVX2 static std::uint64_t Mask(__m256i low, __m256i high) {
    return Bits(Test<kSet>(low)) | Bits(Test<kSet>(high)) << 32;
  }

  template <ByteSet... kSets>
  QTBOARD_AVX2 static std::array<std::uint64_t, sizeof...(kSets)> Masks(const char* at) {
    const __m256i low = Load(at);
    const __m256i high = Load(at + 32);
    return {Mask<kSets>(low, high)...};
  }

  QTBOARD_AVX2 static std::array<std::uint64_t, 4> CommonPart(const char* at) {
    const __m256i v = Load(at);
    const __m256i decimal = Test<plain_masks::kDecimalBytes>(v);
    const __m256i terminator = Test<plain_masks::kTerminatorBytes>(v);
    const __m256i line_feed = Test<plain_masks::kLineFeeds>(v);
    const __m256i known = _mm256_or_si256(_mm256_or_si256(decimal, terminator), line_feed);
    const __m256i after_cr = Test<plain_masks::kCarriageReturns>(Load(at - 1));
    const __m256i attention =
        _mm256_or_si256(_mm256_andnot_si256(known, _mm256_set1_epi8(-1)), _mm256_xor_si256(line_feed, after_cr));
    return {Bits(decimal), Bits(terminator), Bits(Test<plain_masks::kPoints>(v)), Bits(attention)};
  }

  QTBOARD_AVX2 static plain_masks::CommonMasks Common(const char* at) {
    const auto [decimal, terminator, point, attention] = CommonPart(at);
    const auto [decimal_high, terminator_high, point_high, attention_high] = CommonPart(at + 32);
    return {decimal | decimal_high << 32, terminator | terminator_high << 32, point | point_high << 32,
            attention | attention_high << 32};
  }

  QTBOARD_AVX2 static std::uint64_t Unpaired(const char* at, int offset) {
    const __m256i line_feed = Test<plain_masks::kLineFeeds>(Load(at + offset));
    const __m256i after_cr = Test<plain_masks::kCarriageReturns>(Load(at + offset - 1));
    return Bits(_mm256_xor_si256(line_feed, after_cr)) << offset;
  }
  QTBOARD_AVX2 static std::uint64_t Unpaired(const char* at) { return Unpaired(at, 0) | Unpaired(at, 32); }
};

}  // namespace

bool ProcessorHasAvx2() {
  // Asks for the same three features that QTBOARD_AVX2 turns on; the two lists must stay in step.
  // The answer is kept after the first call.
  static const bool has =
      __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("popcnt");
  return has;
}

// Everything the scan calls is inlined into these, so that the AVX2 form's vector
// code runs only within it.
__attribute__((flatten)) std::size_t SupersededLengthSse2(std::string_view bytes, int fields) {
  return plain_masks::SupersededLength<Sse2>(bytes, fields);
}

// On a processor without these instructions this would stop on an illegal instruction, so
// SupersededPlainRecordsLength checks first and otherwise falls back to the byte-at-a-time scan.
QTBOARD_AVX2 __attribute__((flatten)) std::size_t SupersededLengthAvx2(std::string_view bytes, int fields) {
  return plain_masks::SupersededLength<Avx2>(bytes, fields);
}

}  // namespace seqio::plain_vectors

#endif
