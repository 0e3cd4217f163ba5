// Densely packed decimal records as binary coefficients: the declet tables,
// a 128-bit unsigned value on 64-bit words, and the fields of decimal128 and
// decimal64 records. The tables are built here and checked against
// decNumber's own (tests/decimal/dpd_test.cc).
#ifndef NUMVALE_DECIMAL_DPD_H_
#define NUMVALE_DECIMAL_DPD_H_

#include <cstdint>
#include <cstring>

#include "decimal/decnumber.h"

namespace numvale::decimal {

// ---- Declets ----------------------------------------------------------

struct DecletTables {
  uint16_t value[1024];   // declet -> 0 .. 999; non-canonical ones too
  uint16_t declet[1000];  // 0 .. 999 -> canonical declet
};

// IEEE 754's decoding of the ten bits pqr stu v wxy, by the indicator bits
// v, w, x (and s, t when all three are set).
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

constexpr DecletTables MakeDecletTables() {
  DecletTables tables{};
  for (unsigned d = 0; d < 1024; ++d)
    tables.value[d] = static_cast<uint16_t>(DecletValue(d));
  for (unsigned n = 0; n < 1000; ++n)
    tables.declet[n] = static_cast<uint16_t>(CanonicalDeclet(n));
  return tables;
}

inline constexpr DecletTables kDeclets = MakeDecletTables();

// ---- 128-bit values on 64-bit words -------------------------------------

struct U128 {
  uint64_t lo, hi;
};

inline bool operator<(U128 a, U128 b) {
  return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo;
}
inline bool operator==(U128 a, U128 b) { return a.hi == b.hi && a.lo == b.lo; }
inline bool operator!=(U128 a, U128 b) { return !(a == b); }
inline bool IsZero(U128 a) { return (a.lo | a.hi) == 0; }

inline U128 Add(U128 a, U128 b) {
  const uint64_t lo = a.lo + b.lo;
  return {lo, a.hi + b.hi + (lo < a.lo ? 1u : 0u)};
}

inline U128 Sub(U128 a, U128 b) {  // a >= b
  return {a.lo - b.lo, a.hi - b.hi - (a.lo < b.lo ? 1u : 0u)};
}

inline U128 Mul64(uint64_t a, uint64_t b) {
#ifdef __SIZEOF_INT128__
  __extension__ typedef unsigned __int128 Wide;
  const Wide p = static_cast<Wide>(a) * b;
  return {static_cast<uint64_t>(p), static_cast<uint64_t>(p >> 64)};
#else
  const uint64_t a0 = a & 0xFFFFFFFF, a1 = a >> 32, b0 = b & 0xFFFFFFFF,
                 b1 = b >> 32;
  const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFF) + (p10 & 0xFFFFFFFF);
  return {(middle << 32) | (p00 & 0xFFFFFFFF),
          p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32)};
#endif
}

// The low 128 bits of a * b.
inline U128 MulLow(U128 a, U128 b) {
  U128 p = Mul64(a.lo, b.lo);
  p.hi += a.lo * b.hi + a.hi * b.lo;
  return p;
}

// high:low / divisor where high < divisor, so that the quotient fits 32
// bits. 32-bit x86 does this in one instruction, which C cannot ask for: it
// would call the library's 64-bit division.
inline uint32_t DivideWord(uint32_t high, uint32_t low, uint32_t divisor,
                           uint32_t* remainder) {
#if defined(__i386__) && defined(__GNUC__)
  uint32_t quotient;
  __asm__("divl %4"
          : "=a"(quotient), "=d"(*remainder)
          : "a"(low), "d"(high), "rm"(divisor));
  return quotient;
#else
  const uint64_t part = static_cast<uint64_t>(high) << 32 | low;
  const uint64_t quotient =
      part / divisor;  // the remainder by subtraction, as in Split
  *remainder = static_cast<uint32_t>(part - quotient * divisor);
  return static_cast<uint32_t>(quotient);
#endif
}

// a / divisor with the remainder, for divisors below 2^32: four steps of
// 64-by-32 bits, which compilers for 64-bit targets turn into
// multiplications for a constant.
inline U128 DivSmall(U128 a, uint32_t divisor, uint32_t* remainder) {
  uint32_t r = 0;
  uint32_t limbs[4] = {
      static_cast<uint32_t>(a.hi >> 32), static_cast<uint32_t>(a.hi),
      static_cast<uint32_t>(a.lo >> 32), static_cast<uint32_t>(a.lo)};
  for (uint32_t& limb : limbs) limb = DivideWord(r, limb, divisor, &r);
  *remainder = r;
  return {static_cast<uint64_t>(limbs[2]) << 32 | limbs[3],
          static_cast<uint64_t>(limbs[0]) << 32 | limbs[1]};
}

struct PowersOfTen {
  U128 value[39];  // 10^0 .. 10^38
};

constexpr PowersOfTen MakePowersOfTen() {
  PowersOfTen powers{};
  uint64_t lo = 1, hi = 0;
  for (int i = 0; i < 39; ++i) {
    powers.value[i] = U128{lo, hi};
    // times ten as 8x + 2x
    const uint64_t lo8 = lo << 3, hi8 = hi << 3 | lo >> 61;
    const uint64_t lo2 = lo << 1, hi2 = hi << 1 | lo >> 63;
    lo = lo8 + lo2;
    hi = hi8 + hi2 + (lo < lo8 ? 1u : 0u);
  }
  return powers;
}

inline constexpr PowersOfTen kPowersOfTen = MakePowersOfTen();

inline U128 Pow10(int n) { return kPowersOfTen.value[n]; }

inline int BitLength(U128 a) {
  if (a.hi != 0) return 128 - __builtin_clzll(a.hi);
  return a.lo != 0 ? 64 - __builtin_clzll(a.lo) : 0;
}

// The number of decimal digits of a (1 for 0), a < 10^38.
inline int DigitCount(U128 a) {
  const int estimate = (BitLength(a) * 1233) >> 12;  // log10(2) ~ 1233/4096
  return estimate + (a < Pow10(estimate) ? 0 : 1) + (IsZero(a) ? 1 : 0);
}

// ---- Record fields ------------------------------------------------------

// The finite values of records; anything else is a special.
struct Finite {
  U128 coefficient;
  int32_t exponent;
  bool negative;
};

// decNumber's record types hold a record in the host's byte order
// (cmake/decnumber-glue/config.h), so a 64-bit word of one is a plain load.
static_assert((DECLITEND != 0) == (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__),
              "decNumber's records in the host's byte order");

inline uint64_t RecordWord(const uint8_t* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

inline void StoreRecordWord(uint8_t* bytes, uint64_t word) {
  std::memcpy(bytes, &word, sizeof word);
}

// Where a decimal128's less and more significant 64 bits are in its bytes:
// a big-endian record (DECLITEND 0) has the more significant half first.
constexpr int kLowHalf = DECLITEND ? 0 : 8;
constexpr int kHighHalf = DECLITEND ? 8 : 0;

inline unsigned Declet(uint64_t bits, int shift) {
  return kDeclets.value[(bits >> shift) & 0x3FF];
}

// Three declets from shift upwards as one number below 10^9.
inline uint32_t NineDigits(uint64_t bits, int shift) {
  return (Declet(bits, shift + 20) * 1000u + Declet(bits, shift + 10)) * 1000u +
         Declet(bits, shift);
}

// The combination field: false for infinities and NaNs; else the leading
// digit and the exponent's top two bits.
inline bool Combination(uint64_t high, unsigned* lead, unsigned* exponent_top) {
  const unsigned field = static_cast<unsigned>(high >> 58) & 0x1F;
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

// decimal128: sign, combination, 12 exponent bits, 11 declets.
inline bool DecodeDecimal128(const decimal128& record, Finite* value) {
  const uint64_t low = RecordWord(record.bytes + kLowHalf),
                 high = RecordWord(record.bytes + kHighHalf);
  unsigned lead, exponent_top;
  if (!Combination(high, &lead, &exponent_top)) return false;
  value->negative = (high >> 63) != 0;
  value->exponent =
      static_cast<int32_t>(exponent_top << 12 | ((high >> 46) & 0xFFF)) - 6176;
  const uint64_t middle = high << 4 | low >> 60;  // declets 6 .. 8 at bit 0
  const uint64_t upper =
      lead * 1000000u + Declet(high, 36) * 1000u + Declet(high, 26);
  const uint64_t top = upper * 1000000000u + NineDigits(middle, 0);
  const uint64_t bottom =
      static_cast<uint64_t>(NineDigits(low, 30)) * 1000000000u +
      NineDigits(low, 0);
  // Short coefficients skip the multiplication, which 32-bit targets build
  // from four.
  value->coefficient =
      top == 0 ? U128{bottom, 0}
               : Add(Mul64(top, 1000000000000000000u), U128{bottom, 0});
  return true;
}

// x / divisor with the remainder taken by subtraction.
template <typename Word, Word divisor>
inline Word Split(Word x, Word* remainder) {
  const Word quotient = x / divisor;
  *remainder = static_cast<Word>(x - quotient * divisor);
  return quotient;
}

inline uint64_t EncodeNine(uint32_t digits) {
  uint32_t low, middle;
  const uint32_t high =
      Split<uint32_t, 1000>(Split<uint32_t, 1000>(digits, &low), &middle);
  return static_cast<uint64_t>(kDeclets.declet[high]) << 20 |
         static_cast<uint64_t>(kDeclets.declet[middle]) << 10 |
         kDeclets.declet[low];
}

// The canonical record of a finite value with coefficient < 10^34 and
// exponent -6176 .. 6111, as decimal128FromNumber makes it.
inline decimal128 EncodeDecimal128(const Finite& value) {
  // The coefficient in nine-digit groups, split off by exact integer
  // division only: the speed of a call must not depend on the host's
  // floating-point state.
  const U128 c = value.coefficient;
  uint32_t g0 = static_cast<uint32_t>(c.lo), g1 = 0, g2 = 0,
           g3 = 0;  // g3 seven
  // Below 10^9 (short values) no division is needed at all.
  if (c.hi != 0 || c.lo >= 1000000000u) {
    U128 rest = DivSmall(c, 1000000000u, &g0);
    rest = DivSmall(rest, 1000000000u, &g1);
    rest = DivSmall(rest, 1000000000u, &g2);
    g3 = static_cast<uint32_t>(rest.lo);  // c < 10^34
  }
  uint32_t declets_9_10, declet_9;
  const uint32_t lead = Split<uint32_t, 1000000u>(g3, &declets_9_10);
  const uint32_t declet_10 = Split<uint32_t, 1000u>(declets_9_10, &declet_9);
  const unsigned biased = static_cast<unsigned>(value.exponent + 6176);
  const unsigned top = biased >> 12;
  const uint64_t field =
      lead < 8 ? (top << 3 | lead) : (0x18u | top << 1 | (lead - 8));
  const uint64_t middle = EncodeNine(g2);  // declets 6 .. 8
  const uint64_t low = EncodeNine(g1) << 30 | EncodeNine(g0) | middle << 60;
  const uint64_t high =
      static_cast<uint64_t>(value.negative) << 63 | field << 58 |
      static_cast<uint64_t>(biased & 0xFFF) << 46 |
      static_cast<uint64_t>(kDeclets.declet[declet_10]) << 36 |
      static_cast<uint64_t>(kDeclets.declet[declet_9]) << 26 | middle >> 4;
  decimal128 record;
  StoreRecordWord(record.bytes + kLowHalf, low);
  StoreRecordWord(record.bytes + kHighHalf, high);
  return record;
}

// decimal64: sign, combination, 8 exponent bits, 5 declets.
inline bool DecodeDecimal64(const decimal64& record, Finite* value) {
  const uint64_t word = RecordWord(record.bytes);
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

}  // namespace numvale::decimal

#endif  // NUMVALE_DECIMAL_DPD_H_
