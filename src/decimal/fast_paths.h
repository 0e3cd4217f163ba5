// Comparison, addition and division of finite decimal values on binary
// coefficients, for the cases whose result needs none of decNumber's
// subnormal, clamp or overflow handling. Each gives exactly what decNumber
// gives under the decimal128 context (half-even, clamp 1); the adding and
// dividing ones return false where they do not apply, and the caller then
// asks decNumber.
#ifndef NUMVALE_DECIMAL_FAST_PATHS_H_
#define NUMVALE_DECIMAL_FAST_PATHS_H_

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

// Multi-word numbers in 32-bit words, least significant first, which every
// target multiplies and divides natively.
constexpr int kWideWords = 8;  // 34 digits times 10^67 < 2^226

struct WidePowersOfTen {
  uint32_t word[68][kWideWords];  // 10^0 .. 10^67
};

constexpr WidePowersOfTen MakeWidePowersOfTen() {
  WidePowersOfTen powers{};
  uint32_t current[kWideWords] = {1};
  for (int n = 0; n < 68; ++n) {
    uint64_t carry = 0;
    for (int i = 0; i < kWideWords; ++i) {
      powers.word[n][i] = current[i];
      const uint64_t next = static_cast<uint64_t>(current[i]) * 10 + carry;
      current[i] = static_cast<uint32_t>(next);
      carry = next >> 32;
    }
  }
  return powers;
}

inline constexpr WidePowersOfTen kWidePowersOfTen = MakeWidePowersOfTen();

inline void ToWords(U128 x, uint32_t* words) {
  words[0] = static_cast<uint32_t>(x.lo);
  words[1] = static_cast<uint32_t>(x.lo >> 32);
  words[2] = static_cast<uint32_t>(x.hi);
  words[3] = static_cast<uint32_t>(x.hi >> 32);
}

inline U128 FromWords(const uint32_t* words) {
  return {static_cast<uint64_t>(words[1]) << 32 | words[0],
          static_cast<uint64_t>(words[3]) << 32 | words[2]};
}

inline int UsedWords(const uint32_t* words, int count) {
  while (count > 1 && words[count - 1] == 0) --count;
  return count;
}

// quotient = u / v, remainder = u % v (Knuth's algorithm D): u has n words,
// v has m words with v[m-1] != 0, 2 <= m <= 4, m <= n <= 8. quotient gets
// n - m + 1 words, remainder m.
inline void DivideWords(const uint32_t* u, int n, const uint32_t* v, int m,
                        uint32_t* quotient, uint32_t* remainder) {
  constexpr uint64_t kBase = uint64_t{1} << 32;
  // Normalised so that the divisor's top word has its top bit set.
  const int shift = __builtin_clz(v[m - 1]);
  const auto shifted = [shift](uint32_t high, uint32_t low) {
    return shift == 0
               ? high
               : static_cast<uint32_t>(high << shift | low >> (32 - shift));
  };
  uint32_t vn[4], un[kWideWords + 1];
  for (int i = m - 1; i > 0; --i) vn[i] = shifted(v[i], v[i - 1]);
  vn[0] = v[0] << shift;
  un[n] = shifted(0, u[n - 1]);
  for (int i = n - 1; i > 0; --i) un[i] = shifted(u[i], u[i - 1]);
  un[0] = u[0] << shift;

  for (int j = n - m; j >= 0; --j) {
    const uint64_t top = static_cast<uint64_t>(un[j + m]) << 32 | un[j + m - 1];
    uint64_t estimate = top / vn[m - 1];
    uint64_t rest = top % vn[m - 1];
    while (estimate >= kBase ||
           estimate * vn[m - 2] > (rest << 32 | un[j + m - 2])) {
      --estimate;
      rest += vn[m - 1];
      if (rest >= kBase) break;
    }
    // un[j .. j+m] -= estimate * vn
    uint64_t carry = 0, borrow = 0;
    for (int i = 0; i < m; ++i) {
      const uint64_t product = estimate * vn[i] + carry;
      carry = product >> 32;
      const uint64_t difference = static_cast<uint64_t>(un[i + j]) -
                                  static_cast<uint32_t>(product) - borrow;
      un[i + j] = static_cast<uint32_t>(difference);
      borrow = difference >> 63;
    }
    const uint64_t difference =
        static_cast<uint64_t>(un[j + m]) - carry - borrow;
    un[j + m] = static_cast<uint32_t>(difference);
    if ((difference >> 63) != 0) {  // one too many: add the divisor back
      --estimate;
      uint64_t sum = 0;
      for (int i = 0; i < m; ++i) {
        sum = static_cast<uint64_t>(un[i + j]) + vn[i] + (sum >> 32);
        un[i + j] = static_cast<uint32_t>(sum);
      }
      un[j + m] = static_cast<uint32_t>(un[j + m] + (sum >> 32));
    }
    quotient[j] = static_cast<uint32_t>(estimate);
  }
  for (int i = 0; i < m; ++i) {
    remainder[i] =
        shift == 0
            ? un[i]
            : static_cast<uint32_t>(un[i] >> shift | un[i + 1] << (32 - shift));
  }
}

// quotient = x * 10^scale / y and whether the remainder is zero, half of y,
// or below or above half: -1 below, 0 half, 1 above, 2 zero. y != 0, and
// the quotient below 10^34.
inline U128 ScaledQuotient(U128 x, int scale, U128 y, int* remainder_kind) {
  uint32_t xw[4], dividend[kWideWords] = {}, divisor[4];
  ToWords(x, xw);
  const uint32_t* power = kWidePowersOfTen.word[scale];
  for (int i = 0; i < 4; ++i) {
    uint64_t carry = 0;
    for (int k = 0; i + k < kWideWords; ++k) {
      const uint64_t t =
          static_cast<uint64_t>(xw[i]) * power[k] + dividend[i + k] + carry;
      dividend[i + k] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
  }
  ToWords(y, divisor);
  const int n = UsedWords(dividend, kWideWords), m = UsedWords(divisor, 4);
  uint32_t quotient[kWideWords] = {}, remainder[4] = {};
  if (m == 1) {
    uint32_t rest = 0;
    for (int j = n - 1; j >= 0; --j) {
      quotient[j] = DivideWord(rest, dividend[j], divisor[0], &rest);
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
