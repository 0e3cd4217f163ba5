// Densely packed decimal: the declets, the combination field and the fields
// of decimal128 and decimal64 records, between a record's 64-bit words
// (most significant bit first as IEEE 754 numbers them) and a finite value
// with a binary coefficient. The tables are built here and checked against
// decNumber's own (DecletTables in tests/differential/fast_path_test.cc).
#ifndef NUMVALE_SRC_DPD_CODEC_H_
#define NUMVALE_SRC_DPD_CODEC_H_

#include <stdint.h>

#include "wide/division.h"
#include "wide/uint128.h"

namespace numvale::dpd {

using wide::U128;

// ---- Declets --------------------------------------------------------------

// IEEE 754's decoding of the ten bits pqr stu v wxy, by the indicator bits
// v, w, x (and s, t when all three are set). The 24 non-canonical declets,
// forms of 888 .. 999 with the bits p, q set that three large digits leave
// unused, read as their canonical forms do.
constexpr unsigned DecletValue(unsigned d) {
  const unsigned b = d & 0x3FF;
  const unsigned hi = (b >> 7) & 7, mid = (b >> 4) & 7, lo = b & 7;
  const unsigned p = (b >> 7) & 6, s = (b >> 4) & 6;  // pq0, st0
  const unsigned r = (b >> 7) & 1, u = (b >> 4) & 1, y = b & 1;
  if ((b & 8) == 0) return hi * 100 + mid * 10 + lo;
  switch ((b >> 1) & 3) {
    case 0:
      return hi * 100 + mid * 10 + 8 + y;
    case 1:
      return hi * 100 + (8 + u) * 10 + (s | y);
    case 2:
      return (8 + r) * 100 + mid * 10 + (p | y);
    default:
      switch ((b >> 5) & 3) {
        case 0:
          return (8 + r) * 100 + (8 + u) * 10 + (p | y);
        case 1:
          return (8 + r) * 100 + (p | u) * 10 + 8 + y;
        case 2:
          return hi * 100 + (8 + u) * 10 + 8 + y;
        default:
          return (8 + r) * 100 + (8 + u) * 10 + 8 + y;
      }
  }
}

constexpr unsigned CanonicalDeclet(unsigned n) {
  const unsigned d2 = n / 100, d1 = n / 10 % 10, d0 = n % 10;
  const unsigned big =
      (d2 >= 8 ? 4u : 0u) | (d1 >= 8 ? 2u : 0u) | (d0 >= 8 ? 1u : 0u);
  const unsigned r = (d2 & 1) << 7, u = (d1 & 1) << 4, y = d0 & 1;
  switch (big) {
    case 0:
      return d2 << 7 | d1 << 4 | d0;
    case 1:
      return d2 << 7 | d1 << 4 | 8 | y;
    case 2:
      return d2 << 7 | (d0 >> 1) << 5 | u | 0xA | y;
    case 4:
      return (d0 >> 1) << 8 | r | d1 << 4 | 0xC | y;
    case 6:
      return (d0 >> 1) << 8 | r | u | 0xE | y;
    case 5:
      return (d1 >> 1) << 8 | r | 0x20 | u | 0xE | y;
    case 3:
      return d2 << 7 | 0x40 | u | 0xE | y;
    default:
      return r | 0x60 | u | 0xE | y;
  }
}

struct DecletTables {
  uint16_t value[1024];      // declet -> 0 .. 999; non-canonical ones too
  uint16_t declet[1000];     // 0 .. 999 -> canonical declet
  uint16_t canonical[1024];  // declet -> the canonical one of its value
};

constexpr DecletTables MakeDecletTables() {
  DecletTables tables{};
  for (unsigned d = 0; d < 1024; ++d)
    tables.value[d] = static_cast<uint16_t>(DecletValue(d));
  for (unsigned n = 0; n < 1000; ++n)
    tables.declet[n] = static_cast<uint16_t>(CanonicalDeclet(n));
  for (unsigned d = 0; d < 1024; ++d)
    tables.canonical[d] = tables.declet[tables.value[d]];
  return tables;
}

inline constexpr DecletTables kDeclets = MakeDecletTables();

// `pattern` in each of the `count` ten-bit lanes from bit 0.
template <typename Word>
constexpr Word DecletLanes(Word pattern, int count) {
  Word lanes = 0;
  for (int i = 0; i < count; ++i) lanes |= pattern << (10 * i);
  return lanes;
}

// The lanes of the `count` declets in the ten-bit lanes from bit 0 of bits
// that are non-canonical, as bit 8 of each lane, found on all at once. A
// declet is non-canonical when its bits 6, 5, 3, 2 and 1 are set (three
// large digits) and bit 8 or 9 is too. In each lane those five bits, with
// "bit 8 or 9" in bit 7, are at most 0xEE, which adding 0x12 carries into
// bit 8 and no further.
template <typename Word>
constexpr Word NonCanonicalLanes(Word bits, int count) {
  const Word unused_set =
      ((bits >> 1) | (bits >> 2)) & DecletLanes<Word>(0x80, count);
  const Word indicators = (bits & DecletLanes<Word>(0x6E, count)) | unused_set;
  return (indicators + DecletLanes<Word>(0x12, count)) &
         DecletLanes<Word>(0x100, count);
}

// The lane test reads each of the 1024 declets as the tables do.
constexpr bool LaneTestMatchesTables() {
  for (uint32_t d = 0; d < 1024; ++d) {
    if ((NonCanonicalLanes(d, 1) == 0) != (kDeclets.canonical[d] == d))
      return false;
  }
  return true;
}
static_assert(LaneTestMatchesTables());

// Whether the five declets of a decimal64 record's coefficient continuation
// are all canonical, from its less and more significant 32-bit words:
// declets 0 .. 2 in the first, 3 across both, 4 at bit 8 of the second.
// On 64-bit targets all five in one word, elsewhere three and two.
constexpr bool FiveCanonical(uint32_t low, uint32_t high) {
  if constexpr (UINTPTR_MAX > 0xFFFFFFFFu) {
    return NonCanonicalLanes(uint64_t{high} << 32 | low, 5) == 0;
  } else {
    return (NonCanonicalLanes(low, 3) |
            NonCanonicalLanes(high << 2 | low >> 30, 2)) == 0;
  }
}

// The same from the record's 64-bit word.
constexpr bool FiveCanonical(uint64_t word) {
  return FiveCanonical(static_cast<uint32_t>(word),
                       static_cast<uint32_t>(word >> 32));
}

// The value of the declet at bit `shift` of bits.
inline unsigned Declet(uint64_t bits, int shift) {
  return kDeclets.value[(bits >> shift) & 0x3FF];
}

// Three declets from bit `shift` upwards as one number below 10^9.
inline uint32_t NineDigits(uint64_t bits, int shift) {
  return (Declet(bits, shift + 20) * 1000u + Declet(bits, shift + 10)) * 1000u +
         Declet(bits, shift);
}

// x / divisor with the remainder taken by subtraction; 32-bit words, so a
// constant divisor is a multiplication on every target.
template <uint32_t divisor>
inline uint32_t Split(uint32_t x, uint32_t* remainder) {
  const uint32_t quotient = x / divisor;
  *remainder = x - quotient * divisor;
  return quotient;
}

// The three canonical declets of a number below 10^9, in 30 bits. Each
// declet's digits are divided off the number itself, not off the quotient
// of another, so that the three multiplications run side by side.
inline uint64_t EncodeNine(uint32_t digits) {
  const uint32_t high = digits / 1000000, middle = digits / 1000 % 1000,
                 low = digits % 1000;
  // 30 bits: put together in 32, which on 32-bit targets is one register.
  return uint32_t{kDeclets.declet[high]} << 20 |
         uint32_t{kDeclets.declet[middle]} << 10 | kDeclets.declet[low];
}

// ---- The combination field and the record's top word -------------------

// The five bits below the sign: false for infinities and NaNs; else the
// leading digit and the exponent's top two bits.
constexpr bool Combination(uint64_t top_word, unsigned* lead,
                           unsigned* exponent_top) {
  const unsigned field = static_cast<unsigned>(top_word >> 58) & 0x1F;
  if ((field & 0x18) != 0x18) {
    *lead = field & 7;
    *exponent_top = field >> 3;
    return true;
  }
  if ((field & 0x1E) == 0x1E) return false;
  *lead = 8 + (field & 1);
  *exponent_top = (field >> 1) & 3;
  return true;
}

// The combination field of a finite value's leading digit and biased
// exponent, whose continuation has `continuation_bits` bits.
constexpr uint64_t CombinationField(unsigned lead, unsigned biased,
                                    int continuation_bits) {
  const unsigned top = biased >> continuation_bits;
  return lead < 8 ? (top << 3 | lead) : (0x18u | top << 1 | (lead - 8));
}

// A finite decimal128's more significant word: sign, combination field,
// twelve exponent bits, then `declets`, the continuation's top 46 bits.
constexpr uint64_t Decimal128High(bool negative, int32_t exponent,
                                  unsigned lead, uint64_t declets) {
  const unsigned biased = static_cast<unsigned>(exponent + 6176);
  return static_cast<uint64_t>(negative) << 63 |
         CombinationField(lead, biased, 12) << 58 |
         static_cast<uint64_t>(biased & 0xFFF) << 46 | declets;
}

// ---- decimal128 coefficients as nine-digit groups -------------------------

// Four groups, least significant first: three declets each, and the leading
// digit with two declets in the last.
inline constexpr int kGroups = 4;

// Sign, combination, 12 exponent bits, 11 declets. False for infinities
// and NaNs.
inline bool DecodeGroups128(uint64_t high, uint64_t low, uint32_t* group,
                            int32_t* exponent, bool* negative) {
  unsigned lead, exponent_top;
  if (!Combination(high, &lead, &exponent_top)) return false;
  *negative = (high >> 63) != 0;
  *exponent =
      static_cast<int32_t>(exponent_top << 12 | ((high >> 46) & 0xFFF)) - 6176;
  group[0] = NineDigits(low, 0);
  group[1] = NineDigits(low, 30);
  // Declets 6 .. 10 and the leading digit all zero, as in every coefficient
  // of up to 18 digits: a zero declet is all zero bits.
  if ((high & 0x3FFFFFFFFFFF) == 0 && low >> 60 == 0 && lead == 0) {
    group[2] = group[3] = 0;
    return true;
  }
  group[2] = NineDigits(high << 4 | low >> 60, 0);  // declets 6 .. 8
  group[3] = lead * 1000000u + Declet(high, 36) * 1000u + Declet(high, 26);
  return true;
}

// The canonical words of groups below 10^34 and an exponent -6176 .. 6111,
// as decimal128FromNumber makes them.
inline void EncodeGroups128(const uint32_t* group, int32_t exponent,
                            bool negative, uint64_t* high, uint64_t* low) {
  uint32_t declets_9_10, declet_9;
  const uint32_t lead = Split<1000000>(group[3], &declets_9_10);
  const uint32_t declet_10 = Split<1000>(declets_9_10, &declet_9);
  const uint64_t middle = EncodeNine(group[2]);  // declets 6 .. 8
  *low = EncodeNine(group[1]) << 30 | EncodeNine(group[0]) | middle << 60;
  *high = Decimal128High(
      negative, exponent, lead,
      static_cast<uint64_t>(kDeclets.declet[declet_10]) << 36 |
          static_cast<uint64_t>(kDeclets.declet[declet_9]) << 26 | middle >> 4);
}

// ---- Finite values with binary coefficients ------------------------------

struct Finite {
  U128 coefficient;
  int32_t exponent;
  bool negative;
};

inline bool DecodeDecimal128(uint64_t high, uint64_t low, Finite* value) {
  uint32_t group[kGroups];
  if (!DecodeGroups128(high, low, group, &value->exponent, &value->negative))
    return false;
  const uint64_t top = uint64_t{group[3]} * 1000000000u + group[2];
  const uint64_t bottom = uint64_t{group[1]} * 1000000000u + group[0];
  // Short coefficients skip the multiplication, which 32-bit targets build
  // from four.
  value->coefficient = top == 0
                           ? U128{bottom, 0}
                           : wide::Add(wide::MulWide(top, 1000000000000000000u),
                                       U128{bottom, 0});
  return true;
}

// c / 10^18, the remainder to *bottom, for c < 10^34, by one multiplication:
// s = c / 2^49 fits 64 bits, and with m = floor(2^123 / 10^18) < 2^64,
// s * m / 2^74 lies between c / 10^18 - 0.002 and c / 10^18, so its floor
// is the quotient or one less, which the remainder then shows. (A chain of
// 32-bit steps takes several times as long.)
inline uint64_t SplitAt18(U128 c, uint64_t* bottom) {
  constexpr uint64_t kE18 = 1000000000000000000u;
  constexpr uint64_t kReciprocal = 10633823966279326983u;  // 2^123 / 10^18
  const uint64_t s = c.hi << 15 | c.lo >> 49;
  uint64_t top = wide::MulWide(s, kReciprocal).hi >> 10;
  uint64_t rest = c.lo - top * kE18;  // below 2 * 10^18, so exact mod 2^64
  const bool over = rest >= kE18;
  top += over ? 1 : 0;
  rest -= over ? kE18 : 0;
  *bottom = rest;
  return top;
}

// The canonical words of a finite value with coefficient < 10^34 and
// exponent -6176 .. 6111, as decimal128FromNumber makes them: the
// coefficient in nine-digit groups, split off by exact integer arithmetic
// only, so that a call's speed does not depend on the host's floating-point
// state.
inline void EncodeDecimal128(const Finite& value, uint64_t* high,
                             uint64_t* low) {
  constexpr uint32_t kE9 = 1000000000u;
  const U128 c = value.coefficient;
  uint32_t group[kGroups] = {static_cast<uint32_t>(c.lo), 0, 0, 0};
  if constexpr (wide::kNativeDivide64) {
    // Constant 64-bit divisions are multiplications here.
    if (c.hi != 0) {
      uint64_t bottom;
      const uint64_t top = SplitAt18(c, &bottom);
      group[0] = static_cast<uint32_t>(bottom % kE9);
      group[1] = static_cast<uint32_t>(bottom / kE9);
      group[2] = static_cast<uint32_t>(top % kE9);
      group[3] = static_cast<uint32_t>(top / kE9);
    } else if (c.lo >= kE9) {
      const uint64_t rest = c.lo / kE9;
      group[0] = static_cast<uint32_t>(c.lo - rest * kE9);
      group[1] = static_cast<uint32_t>(rest % kE9);
      group[2] = static_cast<uint32_t>(rest / kE9);
    }
  } else if (c.hi != 0 || c.lo >= kE9) {
    // 32-bit targets: 64-bit divisions would be library calls.
    U128 rest = wide::DivSmall(c, kE9, &group[0]);
    rest = wide::DivSmall(rest, kE9, &group[1]);
    rest = wide::DivSmall(rest, kE9, &group[2]);
    group[3] = static_cast<uint32_t>(rest.lo);  // seven digits: c < 10^34
  }
  EncodeGroups128(group, value.exponent, value.negative, high, low);
}

// decimal64: sign, combination, 8 exponent bits, 5 declets.
inline bool DecodeDecimal64(uint64_t word, Finite* value) {
  unsigned lead, exponent_top;
  if (!Combination(word, &lead, &exponent_top)) return false;
  value->negative = (word >> 63) != 0;
  value->exponent =
      static_cast<int32_t>(exponent_top << 8 | ((word >> 50) & 0xFF)) - 398;
  const uint64_t upper =
      lead * 1000000u + Declet(word, 40) * 1000u + Declet(word, 30);
  value->coefficient = U128{upper * 1000000000u + NineDigits(word, 0), 0};
  return true;
}

}  // namespace numvale::dpd

#endif  // NUMVALE_SRC_DPD_CODEC_H_
