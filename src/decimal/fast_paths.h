// Comparison, addition and division of finite decimal values on binary
// coefficients, for the cases whose result needs none of decNumber's
// subnormal, clamp or overflow handling. Each gives exactly what decNumber
// gives under the decimal128 context (half-even, clamp 1); the adding and
// dividing ones return false where they do not apply, and the caller then
// asks decNumber.
#ifndef NUMVALE_DECIMAL_FAST_PATHS_H_
#define NUMVALE_DECIMAL_FAST_PATHS_H_

#include <cstddef>
#include <cstdint>

#include "decimal/dpd.h"
#include "wide/division.h"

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

// ---- Rounding -------------------------------------------------------------

// What a rounded coefficient dropped, against half a unit of its last
// place; in this order (see RoundsUp and AddFinite).
enum class Remainder { kZero, kBelowHalf, kHalf, kAboveHalf };

// The kind of remainder rest of a division by divisor (rest < divisor).
inline Remainder KindOf(U128 rest, U128 divisor) {
  if (IsZero(rest)) return Remainder::kZero;
  const U128 twice = Add(rest, rest);  // rest < 10^34: no overflow
  if (twice == divisor) return Remainder::kHalf;
  return twice < divisor ? Remainder::kBelowHalf : Remainder::kAboveHalf;
}

// Whether half-even rounding takes a coefficient whose last digit has
// parity `odd` up: past half, and at half when odd.
constexpr bool RoundsUp(Remainder dropped, uint64_t odd) {
  return static_cast<int>(dropped) + static_cast<int>(odd & 1) > 2;
}

// Rounds a 34-digit coefficient half-even by what it dropped. 10^34
// becomes 10^33 one place up.
inline void RoundHalfEven(Remainder dropped, U128* coefficient,
                          int32_t* exponent) {
  if (RoundsUp(dropped, coefficient->lo)) {
    *coefficient = Add(*coefficient, U128{1, 0});
    if (*coefficient == Pow10(kDigits)) {
      *coefficient = Pow10(kDigits - 1);
      *exponent += 1;
    }
  }
}

// ---- Division by powers of ten ---------------------------------------------

// The more significant half of the 256-bit product a * b, for a < 2^127:
// a.hi * b.lo's top word is then below 2^63, and takes the middle words'
// carry without one of its own.
inline U128 MulHigh(U128 a, U128 b) {
  const U128 low = MulWide(a.lo, b.lo), cross = MulWide(a.lo, b.hi),
             other = MulWide(a.hi, b.lo);
  const U128 middle =
      Add(Add(U128{low.hi, 0}, U128{cross.lo, 0}), U128{other.lo, 0});
  return Add(Add(MulWide(a.hi, b.hi), U128{cross.hi, 0}),
             U128{other.hi + middle.hi, 0});
}

// Granlund and Montgomery's multipliers for division by 10^k, k 1 .. 19,
// of dividends below 2^127: with 2^(l - 1) < 10^k <= 2^l, the multiplier
// m = ceil(2^(127 + l) / 10^k) lies below 2^128 and exceeds 2^(127 + l) /
// 10^k by less than 2^l / 10^k, so x * m / 2^(127 + l) has the floor of
// x / 10^k for every such x. `shift` is l - 1: the quotient is the top half
// of x * m shifted right by it.
struct PowerReciprocal {
  U128 multiplier;
  int shift;
};

struct PowerReciprocals {
  PowerReciprocal of[20];  // 10^1 .. 10^19 (of[0] unused)
};

constexpr PowerReciprocals MakePowerReciprocals() {
  PowerReciprocals reciprocals{};
  for (int k = 1; k < 20; ++k) {
    const U128 divisor = wide::kPowersOfTen.value[k];
    int l = 0;
    for (U128 power{1, 0}; power < divisor; power = Add(power, power)) ++l;
    // 2^(127 + l) / divisor, one bit at a time.
    U128 quotient{0, 0}, rest{0, 0};
    for (int bit = 127 + l; bit >= 0; --bit) {
      rest = {rest.lo << 1 | (bit == 127 + l ? 1u : 0u),
              rest.hi << 1 | rest.lo >> 63};
      quotient = {quotient.lo << 1, quotient.hi << 1 | quotient.lo >> 63};
      if (!(rest < divisor)) {
        rest = Sub(rest, divisor);
        quotient.lo |= 1;
      }
    }
    if (!IsZero(rest)) quotient = Add(quotient, U128{1, 0});
    reciprocals.of[k] = {quotient, l - 1};
  }
  return reciprocals;
}

inline constexpr PowerReciprocals kPowerReciprocals = MakePowerReciprocals();

// x / 10^k and the remainder, for x < 2^127 and k 1 .. 19: four products
// side by side, where a division of 128 bits takes four dependent steps
// (and a divisor that is not a constant, four division instructions). For
// 64-bit targets: 32-bit ones build each product from four.
inline U128 DividePow10(U128 x, int k, uint64_t* remainder) {
  const PowerReciprocal& reciprocal = kPowerReciprocals.of[k];
  const U128 top = MulHigh(x, reciprocal.multiplier);
  const int s = reciprocal.shift;  // 3 .. 63
  const U128 quotient = {top.lo >> s | top.hi << (64 - s), top.hi >> s};
  *remainder = x.lo - quotient.lo * Pow10(k).lo;  // < 10^k
  return quotient;
}

// x / 10^count for count 1 .. 4, with the remainder: by the reciprocal on
// 64-bit targets, by constant divisors on 32-bit ones.
inline U128 DropDigits(U128 x, int count, uint32_t* dropped) {
  if constexpr (wide::kNativeDivide64) {
    uint64_t rest;
    const U128 kept = DividePow10(x, count, &rest);
    *dropped = static_cast<uint32_t>(rest);
    return kept;
  } else {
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
}

// x / 10^count, and whether any digit dropped was not 0; x < 10^34.
inline U128 Truncate(U128 x, int count, bool* sticky) {
  if (count >= kDigits) {
    *sticky = !IsZero(x);
    return U128{0, 0};
  }
  bool any = false;
  if constexpr (wide::kNativeDivide64) {
    uint64_t dropped;
    for (; count > 19; count -= 19) {
      x = DividePow10(x, 19, &dropped);
      any = any || dropped != 0;
    }
    x = DividePow10(x, count, &dropped);
    any = any || dropped != 0;
  } else {
    uint32_t dropped;
    for (; count >= 9; count -= 9) {
      x = DivSmall(x, 1000000000u, &dropped);
      any = any || dropped != 0;
    }
    if (count > 0) {
      x = DivSmall(x, static_cast<uint32_t>(Pow10(count).lo), &dropped);
      any = any || dropped != 0;
    }
  }
  *sticky = any;
  return x;
}

// Where 64-bit words are native, AddFinite is always inlined: GCC keeps it
// out of line in Decfloat34Add, whose frame the records' specials widen, and
// then the operands and the sum pass through memory under a stack check.
// 32-bit targets add records in digit groups, and forced into DecimalAdd
// there it only takes registers from that export's other paths.
#if UINTPTR_MAX > 0xFFFFFFFFu
#define NUMVALE_ADD_FINITE_INLINE __attribute__((always_inline)) inline
#else
#define NUMVALE_ADD_FINITE_INLINE inline
#endif

// decNumberAdd of two finite values, where the result is not clamped: the
// exact sum at the lower exponent when it fits 34 digits, else the sum
// rounded half-even to 34 digits.
NUMVALE_ADD_FINITE_INLINE bool AddFinite(const Finite& x, const Finite& y,
                                         Finite* sum) {
  const Finite& high = x.exponent >= y.exponent ? x : y;  // exponent-wise
  const Finite& low = x.exponent >= y.exponent ? y : x;
  const int shift = high.exponent - low.exponent;
  // Both at a common exponent: the higher one scaled up by the shift when
  // that keeps it below 10^34, so that the sum is exact; else by as much as
  // keeps it within 37 digits, and the lower one cut down to that exponent,
  // sticky when it lost a digit that was not 0. A sum of 37 digits and at most
  // 34 has at most 38, below 2^128; when the lower one was cut, the higher has
  // 37 and the sum at least 36 (a difference loses at most one place), of which
  // 34 are kept: every digit the lower one lost lies two places or more below
  // the rounding digit, where it counts only as sticky. (A zero keeps the lower
  // exponent whatever the shift.)
  int scale = shift;
  if (!IsZero(high.coefficient) && !ScaledFits(high.coefficient, shift)) {
    // 34 digits, as every rounded result has, tested first: DigitCount's
    // product and lookup would lie on the sum's longest chain.
    const int digits =
        __builtin_expect(!(high.coefficient < Pow10(kDigits - 1)), 1)
            ? kDigits
            : DigitCount(high.coefficient);
    const int room = 37 - digits;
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
    // A lost digit lies below the difference: the exact difference is one
    // unit less than higher - lower plus a positive fraction of a unit,
    // which sticky stands for, so the residue is never negative.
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
  // The sum's exponent is at least the lower operand's, -6176 or more, so
  // the rounded one is at least -6175 and its adjusted exponent at least
  // -6142: an inexact sum is never subnormal.
  // The digits past the 34th, 1 .. 4, by comparisons side by side.
  const int drop = 1 + !(total < Pow10(kDigits + 1)) +
                   !(total < Pow10(kDigits + 2)) +
                   !(total < Pow10(kDigits + 3));
  uint32_t dropped;
  U128 kept = DropDigits(total, drop, &dropped);
  const uint32_t half = 5 * static_cast<uint32_t>(Pow10(drop - 1).lo);
  // Counted up, branch-free: a digit lost at all, at least half, and past
  // half (a lost digit past the kept ones makes half more than half).
  const Remainder kind =
      static_cast<Remainder>((dropped != 0 || sticky) + (dropped >= half) +
                             (dropped > half || (dropped == half && sticky)));
  exponent += drop;
  RoundHalfEven(kind, &kept, &exponent);
  if (exponent > kMaxExponent) return false;
  sum->coefficient = kept;
  sum->exponent = exponent;
  return true;
}

#undef NUMVALE_ADD_FINITE_INLINE

// ---- Division -----------------------------------------------------------

using wide::DivideWords;
using wide::FromWords;
using wide::ToWords;
using wide::UsedWords;

// x * 10^scale < 10^(34 + y's digits) <= 10^68 < 2^226 (see DivideFinite):
// a dividend of 256 bits.
template <typename Word>
constexpr size_t kWideWords =
    static_cast<size_t>(wide::kMaxDividendWords<Word>);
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

// x * 10^scale / y, y != 0, the quotient below 10^34, and the kind of its
// remainder. The dividend is exact in 256 bits and the division is exact
// integer division, so the remainder lies in 0 .. y - 1: the residue is
// never negative, and twice it against y classifies it exactly. Kept out
// of line: inlined into the export, its words compete with the export's
// for registers, and its speed then follows how the allocation falls.
template <typename Word = wide::Word>
__attribute__((noinline)) U128 ScaledQuotient(U128 x, int scale, U128 y,
                                              Remainder* remainder_kind) {
  using Double = typename wide::WordTraits<Word>::Double;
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
    remainder[0] = wide::ShortDivide(dividend, n, divisor[0], quotient);
  } else {
    DivideWords(dividend, n, divisor, m, quotient, remainder);
  }
  *remainder_kind = KindOf(FromWords(remainder), y);
  return FromWords(quotient);
}

// The 34-digit quotient of two finite nonzero values before it is
// rounded or shortened, its exponent and what it left: false where
// decNumberDivide's result could be subnormal (or an operand is zero).
inline bool QuotientDigits(const Finite& x, const Finite& y, U128* coefficient,
                           int32_t* exponent, Remainder* kind) {
  if (IsZero(x.coefficient) || IsZero(y.coefficient)) return false;
  const int x_digits = DigitCount(x.coefficient),
            y_digits = DigitCount(y.coefficient);
  // With scale = 34 + y's digits - x's, x * 10^scale / y has 35 digits when
  // x, aligned to y's digit count, is not below y, and 34 otherwise; one
  // place less in the first case makes it 34 digits in both. The dividend
  // is below 10^(34 + y's digits), and scale >= 0.
  int scale = kDigits + y_digits - x_digits;
  const bool longer =
      y_digits >= x_digits
          ? !(MulLow(x.coefficient, Pow10(y_digits - x_digits)) < y.coefficient)
          : !(x.coefficient <
              MulLow(y.coefficient, Pow10(x_digits - y_digits)));
  if (longer) --scale;
  *exponent = x.exponent - y.exponent - scale;
  // decNumber decides subnormality on the 34-digit quotient before it
  // rounds it, against 10^-6143; that quotient is below 10^-6143 exactly
  // when its adjusted exponent, exponent + 33, is below -6143. So this test
  // is decNumber's, for a quotient that rounding would carry up to
  // 10^-6143 too.
  if (*exponent + (kDigits - 1) < kMinAdjustedExponent) return false;
  *coefficient = ScaledQuotient(x.coefficient, scale, y.coefficient, kind);
  return true;
}

// decNumberDivide of two finite non-zero values whose quotient is normal
// and needs no clamp: 34 digits rounded half-even, or the exact quotient
// with trailing zeros removed up toward the ideal exponent x - y.
inline bool DivideFinite(const Finite& x, const Finite& y, Finite* quotient) {
  U128 coefficient;
  int32_t exponent;
  Remainder remainder_kind;
  if (!QuotientDigits(x, y, &coefficient, &exponent, &remainder_kind)) {
    return false;
  }
  if (remainder_kind == Remainder::kZero) {
    // scale >= 0, so exponent <= ideal: the exact quotient already has the
    // context's 34 digits, and decNumber can only take trailing zeros off
    // it, moving the exponent up toward the ideal one, never add any.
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
  } else {
    RoundHalfEven(remainder_kind, &coefficient, &exponent);
  }
  if (exponent > kMaxExponent) return false;
  quotient->coefficient = coefficient;
  quotient->exponent = exponent;
  quotient->negative = x.negative != y.negative;
  return true;
}

}  // namespace numvale::decimal

#endif  // NUMVALE_DECIMAL_FAST_PATHS_H_
