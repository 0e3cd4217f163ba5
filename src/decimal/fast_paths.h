// Comparison, addition and division of finite decimal values on binary
// coefficients, for the cases whose result needs none of decNumber's
// subnormal, clamp or overflow handling. Each gives exactly what decNumber
// gives under the decimal128 context (half-even, clamp 1); the adding and
// dividing ones return false where they do not apply, and the caller then
// asks decNumber.
#ifndef NUMVALE_DECIMAL_FAST_PATHS_H_
#define NUMVALE_DECIMAL_FAST_PATHS_H_

#include <cstddef>

#include "decimal/dpd.h"

namespace numvale::decimal {

constexpr int kDigits = 34;
constexpr int32_t kMaxExponent = 6111;  // emax - digits + 1: no clamp below
constexpr int32_t kMinAdjustedExponent = -6143;  // emin: normal from here

// Whether x * 10^shift stays below 10^34, where x != 0.
inline bool ScaledFits(U128 x, int shift) {
  return shift < kDigits && x < Pow10(kDigits - shift);
}

// |x| against |y|: -1, 0 or 1.
inline int CompareMagnitude(const Finite& x, const Finite& y) {
  if (x.exponent < y.exponent) return -CompareMagnitude(y, x);
  const int shift = x.exponent - y.exponent;
  // A coefficient of 34 digits or more, aligned, is above every other.
  if (!ScaledFits(x.coefficient, shift)) return 1;
  const U128 aligned = MulLow(x.coefficient, Pow10(shift));
  if (aligned == y.coefficient) return 0;
  return aligned < y.coefficient ? -1 : 1;
}

// decNumberCompare of two finite values, converted to -1, 0 or 1. Zeros
// of either sign and any exponent are equal. Coefficients below 10^34.
inline int32_t CompareFinite(const Finite& x, const Finite& y) {
  const bool x_zero = IsZero(x.coefficient), y_zero = IsZero(y.coefficient);
  if (x_zero || y_zero) {
    if (x_zero && y_zero) return 0;
    if (x_zero) return y.negative ? 1 : -1;
    return x.negative ? -1 : 1;
  }
  if (x.negative != y.negative) return x.negative ? -1 : 1;
  const int magnitude = CompareMagnitude(x, y);
  return x.negative ? -magnitude : magnitude;
}

// x / 10^count for count 1 .. 4 (constant divisors), with the remainder.
inline U128 DropDigits(U128 x, int count, uint32_t* dropped) {
  switch (count) {
    case 1:
      return DivSmall(x, 10, dropped);
    case 2:
      return DivSmall(x, 100, dropped);
    case 3:
      return DivSmall(x, 1000, dropped);
    default:
      return DivSmall(x, 10000, dropped);
  }
}

// x / 10^count, and whether any digit dropped was not 0.
inline U128 Truncate(U128 x, int count, bool* sticky) {
  if (count >= kDigits) {
    *sticky = !IsZero(x);
    return U128{0, 0};
  }
  uint32_t dropped;
  bool any = false;
  for (; count >= 9; count -= 9) {
    x = DivSmall(x, 1000000000u, &dropped);
    any = any || dropped != 0;
  }
  if (count > 0) {
    x = DivSmall(x, static_cast<uint32_t>(Pow10(count).lo), &dropped);
    any = any || dropped != 0;
  }
  *sticky = any;
  return x;
}

// decNumberAdd of two finite values, where the result is not clamped: the
// exact sum at the lower exponent when it fits 34 digits, else the sum
// rounded half-even to 34 digits.
inline bool AddFinite(const Finite& x, const Finite& y, Finite* sum) {
  const Finite& high = x.exponent >= y.exponent ? x : y;  // exponent-wise
  const Finite& low = x.exponent >= y.exponent ? y : x;
  const int shift = high.exponent - low.exponent;
  // Both at a common exponent: the higher one scaled up to at most 37
  // digits (where a sum still fits 128 bits), the lower one cut down to
  // that exponent; sticky when it lost a digit that was not 0.
  // (A zero keeps the lower exponent whatever the shift.)
  int scale = shift;
  if (!IsZero(high.coefficient) && !ScaledFits(high.coefficient, shift)) {
    const int room = 37 - DigitCount(high.coefficient);
    if (room < scale) scale = room;
  }
  bool sticky = false;
  const U128 lower = scale == shift
                         ? low.coefficient
                         : Truncate(low.coefficient, shift - scale, &sticky);
  const U128 higher = IsZero(high.coefficient)
                          ? U128{0, 0}
                          : MulLow(high.coefficient, Pow10(scale));
  int32_t exponent = high.exponent - scale;
  U128 total;
  if (high.negative == low.negative) {
    total = Add(higher, lower);
    sum->negative = high.negative;
  } else if (!sticky && higher < lower) {
    total = Sub(lower, higher);
    sum->negative = low.negative;
  } else {
    // A lost digit lies below the difference: one unit less, and sticky.
    total = Sub(Sub(higher, lower), U128{sticky ? 1u : 0u, 0});
    // An exact zero difference is +0 when rounding half-even.
    sum->negative = IsZero(total) ? false : high.negative;
  }
  if (!sticky && total < Pow10(kDigits)) {
    sum->coefficient = total;
    sum->exponent = exponent;
    return true;
  }
  // 35 to 38 digits (at least 36 when sticky): rounded to 34, half-even.
  int drop = DigitCount(total) - kDigits;
  uint32_t dropped;
  U128 kept = DropDigits(total, drop, &dropped);
  const uint32_t half = 5 * static_cast<uint32_t>(Pow10(drop - 1).lo);
  if (dropped > half || (dropped == half && (sticky || (kept.lo & 1) != 0))) {
    kept = Add(kept, U128{1, 0});
    if (kept == Pow10(kDigits)) {
      kept = Pow10(kDigits - 1);
      drop += 1;
    }
  }
  exponent += drop;
  if (exponent > kMaxExponent) return false;
  sum->coefficient = kept;
  sum->exponent = exponent;
  return true;
}

// ---- Division -----------------------------------------------------------

// Multi-word numbers, least significant word first: 64-bit words where the
// compiler has a 128-bit type to multiply and divide them in, else 32-bit
// ones, which every target handles natively.
template <typename Word>
struct WordTraits;

template <>
struct WordTraits<uint32_t> {
  using Double = uint64_t;
  static int LeadingZeros(uint32_t w) { return __builtin_clz(w); }
  // high:low / divisor with high < divisor.
  static uint32_t Divide(uint32_t high, uint32_t low, uint32_t divisor,
                         uint32_t* remainder) {
    return DivideWord(high, low, divisor, remainder);
  }
};

#ifdef __SIZEOF_INT128__
__extension__ typedef unsigned __int128 NativeU128;

template <>
struct WordTraits<uint64_t> {
  using Double = NativeU128;
  static int LeadingZeros(uint64_t w) { return __builtin_clzll(w); }
  static uint64_t Divide(uint64_t high, uint64_t low, uint64_t divisor,
                         uint64_t* remainder) {
    const NativeU128 part = static_cast<NativeU128>(high) << 64 | low;
    const uint64_t quotient = static_cast<uint64_t>(part / divisor);
    *remainder = low - quotient * divisor;
    return quotient;
  }
};

using DivisionWord = uint64_t;
#else
using DivisionWord = uint32_t;
#endif

// 34 digits times 10^67 < 2^226: 256 bits of room.
template <typename Word>
constexpr size_t kWideWords = 32 / sizeof(Word);

template <typename Word>
struct WidePowersOfTen {
  Word word[68][kWideWords<Word>];  // 10^0 .. 10^67
};

template <typename Word>
constexpr WidePowersOfTen<Word> MakeWidePowersOfTen() {
  // Built in 32-bit words, then packed.
  uint32_t current[8] = {1};
  WidePowersOfTen<Word> powers{};
  constexpr int kPerWord = static_cast<int>(sizeof(Word) / sizeof(uint32_t));
  for (int n = 0; n < 68; ++n) {
    for (int i = 0; i < 8; ++i) {
      powers.word[n][i / kPerWord] = static_cast<Word>(
          powers.word[n][i / kPerWord] | static_cast<Word>(current[i])
                                             << (32 * (i % kPerWord)));
    }
    uint64_t carry = 0;
    for (uint32_t& word : current) {
      const uint64_t next = static_cast<uint64_t>(word) * 10 + carry;
      word = static_cast<uint32_t>(next);
      carry = next >> 32;
    }
  }
  return powers;
}

template <typename Word>
inline constexpr WidePowersOfTen<Word> kWidePowersOfTen =
    MakeWidePowersOfTen<Word>();

inline void ToWords(U128 x, uint32_t* words) {
  words[0] = static_cast<uint32_t>(x.lo);
  words[1] = static_cast<uint32_t>(x.lo >> 32);
  words[2] = static_cast<uint32_t>(x.hi);
  words[3] = static_cast<uint32_t>(x.hi >> 32);
}

inline void ToWords(U128 x, uint64_t* words) {
  words[0] = x.lo;
  words[1] = x.hi;
}

inline U128 FromWords(const uint32_t* words) {
  return {static_cast<uint64_t>(words[1]) << 32 | words[0],
          static_cast<uint64_t>(words[3]) << 32 | words[2]};
}

inline U128 FromWords(const uint64_t* words) { return {words[0], words[1]}; }

template <typename Word>
inline int UsedWords(const Word* words, int count) {
  while (count > 1 && words[count - 1] == 0) --count;
  return count;
}

// quotient = u / v, remainder = u % v (Knuth's algorithm D): u has n words,
// v has m words with v[m-1] != 0, 2 <= m, m <= n <= kWideWords. quotient
// gets n - m + 1 words, remainder m.
template <typename Word>
inline void DivideWords(const Word* u, int n, const Word* v, int m,
                        Word* quotient, Word* remainder) {
  using Double = typename WordTraits<Word>::Double;
  constexpr int kBits = 8 * static_cast<int>(sizeof(Word));
  constexpr Double kBase = Double{1} << kBits;
  // Normalised so that the divisor's top word has its top bit set.
  const int shift = WordTraits<Word>::LeadingZeros(v[m - 1]);
  const auto shifted = [shift](Word high, Word low) {
    return shift == 0
               ? high
               : static_cast<Word>(high << shift | low >> (kBits - shift));
  };
  Word vn[16 / sizeof(Word)], un[kWideWords<Word> + 1];
  for (int i = m - 1; i > 0; --i) vn[i] = shifted(v[i], v[i - 1]);
  vn[0] = static_cast<Word>(v[0] << shift);
  un[n] = shifted(0, u[n - 1]);
  for (int i = n - 1; i > 0; --i) un[i] = shifted(u[i], u[i - 1]);
  un[0] = static_cast<Word>(u[0] << shift);

  for (int j = n - m; j >= 0; --j) {
    // The estimate from the top two words; at most 2 too large.
    Double estimate, rest;
    if (un[j + m] >= vn[m - 1]) {  // the top words equal: base - 1 or less
      estimate = kBase - 1;
      rest = (static_cast<Double>(un[j + m]) << kBits | un[j + m - 1]) -
             estimate * vn[m - 1];
    } else {
      Word word_rest;
      estimate = WordTraits<Word>::Divide(un[j + m], un[j + m - 1], vn[m - 1],
                                          &word_rest);
      rest = word_rest;
    }
    while (rest < kBase &&
           estimate * vn[m - 2] > (rest << kBits | un[j + m - 2])) {
      --estimate;
      rest += vn[m - 1];
    }
    // un[j .. j+m] -= estimate * vn
    Word carry = 0, borrow = 0;
    for (int i = 0; i < m; ++i) {
      const Double product = estimate * vn[i] + carry;
      carry = static_cast<Word>(product >> kBits);
      const Word low = static_cast<Word>(product);
      const Word difference = static_cast<Word>(un[i + j] - low - borrow);
      borrow = (un[i + j] < low || (un[i + j] == low && borrow != 0)) ? 1 : 0;
      un[i + j] = difference;
    }
    const bool negative =
        un[j + m] < carry || (un[j + m] == carry && borrow != 0);
    un[j + m] = static_cast<Word>(un[j + m] - carry - borrow);
    if (negative) {  // one too many: add the divisor back
      --estimate;
      Word sum_carry = 0;
      for (int i = 0; i < m; ++i) {
        const Double sum = static_cast<Double>(un[i + j]) + vn[i] + sum_carry;
        un[i + j] = static_cast<Word>(sum);
        sum_carry = static_cast<Word>(sum >> kBits);
      }
      un[j + m] = static_cast<Word>(un[j + m] + sum_carry);
    }
    quotient[j] = static_cast<Word>(estimate);
  }
  for (int i = 0; i < m; ++i) {
    remainder[i] =
        shift == 0
            ? un[i]
            : static_cast<Word>(un[i] >> shift | un[i + 1] << (kBits - shift));
  }
}

// quotient = x * 10^scale / y and whether the remainder is zero, half of y,
// or below or above half: -1 below, 0 half, 1 above, 2 zero. y != 0, and
// the quotient below 10^34.
template <typename Word = DivisionWord>
inline U128 ScaledQuotient(U128 x, int scale, U128 y, int* remainder_kind) {
  using Double = typename WordTraits<Word>::Double;
  constexpr int kBits = 8 * static_cast<int>(sizeof(Word));
  constexpr int kWords = static_cast<int>(kWideWords<Word>), kHalf = kWords / 2;
  Word xw[kWideWords<Word> / 2], dividend[kWideWords<Word>] = {},
                                 divisor[kWideWords<Word> / 2];
  ToWords(x, xw);
  const Word* power = kWidePowersOfTen<Word>.word[scale];
  const int x_used = UsedWords(xw, kHalf),
            power_used = UsedWords(power, kWords);
  for (int i = 0; i < x_used; ++i) {
    Word carry = 0;
    int k = 0;
    for (; k < power_used && i + k < kWords; ++k) {
      const Double t =
          static_cast<Double>(xw[i]) * power[k] + dividend[i + k] + carry;
      dividend[i + k] = static_cast<Word>(t);
      carry = static_cast<Word>(t >> kBits);
    }
    if (i + k < kWords) dividend[i + k] = carry;
  }
  ToWords(y, divisor);
  const int n = UsedWords(dividend, kWords), m = UsedWords(divisor, kHalf);
  Word quotient[kWideWords<Word>] = {}, remainder[kWideWords<Word> / 2] = {};
  if (m == 1) {
    Word rest = 0;
    for (int j = n - 1; j >= 0; --j) {
      quotient[j] =
          WordTraits<Word>::Divide(rest, dividend[j], divisor[0], &rest);
    }
    remainder[0] = rest;
  } else {
    DivideWords(dividend, n, divisor, m, quotient, remainder);
  }
  const U128 rest = FromWords(remainder);
  if (IsZero(rest)) {
    *remainder_kind = 2;
  } else {
    const U128 twice = Add(rest, rest);
    *remainder_kind = twice == y ? 0 : (twice < y ? -1 : 1);
  }
  return FromWords(quotient);
}

// decNumberDivide of two finite non-zero values whose quotient is normal
// and needs no clamp: 34 digits rounded half-even, or the exact quotient
// with trailing zeros removed down toward the ideal exponent x - y.
inline bool DivideFinite(const Finite& x, const Finite& y, Finite* quotient) {
  if (IsZero(x.coefficient) || IsZero(y.coefficient)) return false;
  const int x_digits = DigitCount(x.coefficient),
            y_digits = DigitCount(y.coefficient);
  // x * 10^scale / y has 34 or 35 digits; 35 when x, aligned to y's
  // digit count, is not below y.
  int scale = kDigits + y_digits - x_digits;
  const bool longer =
      y_digits >= x_digits
          ? !(MulLow(x.coefficient, Pow10(y_digits - x_digits)) < y.coefficient)
          : !(x.coefficient <
              MulLow(y.coefficient, Pow10(x_digits - y_digits)));
  if (longer) --scale;
  int32_t exponent = x.exponent - y.exponent - scale;
  // A quotient below 10^-6143 is subnormal before rounding.
  if (exponent + (kDigits - 1) < kMinAdjustedExponent) return false;
  int remainder_kind;
  U128 coefficient =
      ScaledQuotient(x.coefficient, scale, y.coefficient, &remainder_kind);
  if (remainder_kind == 2) {
    const int32_t ideal = x.exponent - y.exponent;
    uint32_t dropped;
    while (exponent + 9 <= ideal) {
      const U128 shorter = DivSmall(coefficient, 1000000000u, &dropped);
      if (dropped != 0) break;
      coefficient = shorter;
      exponent += 9;
    }
    while (exponent < ideal) {
      const U128 shorter = DivSmall(coefficient, 10, &dropped);
      if (dropped != 0) break;
      coefficient = shorter;
      exponent += 1;
    }
  } else if (remainder_kind > 0 ||
             (remainder_kind == 0 && (coefficient.lo & 1) != 0)) {
    coefficient = Add(coefficient, U128{1, 0});
    if (coefficient == Pow10(kDigits)) {
      coefficient = Pow10(kDigits - 1);
      exponent += 1;
    }
  }
  if (exponent > kMaxExponent) return false;
  quotient->coefficient = coefficient;
  quotient->exponent = exponent;
  quotient->negative = x.negative != y.negative;
  return true;
}

}  // namespace numvale::decimal

#endif  // NUMVALE_DECIMAL_FAST_PATHS_H_
