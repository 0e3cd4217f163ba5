// Sums and quotients of finite values beyond the range of the binary paths
// of fast_paths.h: quotients below the smallest normal (subnormal, or
// rounded to zero), quotients above the largest exponent (clamped, or
// overflowing to an infinity) and overflowing sums, each the record that
// decNumber's calls give under the decimal128 context (half-even, clamp 1).
//
// decNumber rounds a subnormal quotient once, from the exact one, at the
// smallest exponent -6176 (its 34 digits are truncated, the rest kept as a
// residue, before the subnormal rule cuts them further); an exact quotient
// keeps the exponent nearest the ideal one (x's less y's) that its digits
// allow. A quotient whose exponent would exceed 6111 keeps its value at
// 6111 when its digits fit there exactly, and is an infinity otherwise, as
// is every sum whose rounding needs an exponent above 6111.
#ifndef NUMVALE_DECIMAL_OUT_OF_RANGE_H_
#define NUMVALE_DECIMAL_OUT_OF_RANGE_H_

#include "decimal/fast_paths.h"

namespace numvale::decimal {

namespace out_of_range_internal {

constexpr int32_t kLowest = -6176, kHighest = 6111;

inline decimal128 InfinityRecord(bool negative) {
  decimal128 record;
  StoreRecordWord(record.bytes + kHighHalf,
                  (negative ? uint64_t{1} << 63 : 0) | uint64_t{0x78} << 56);
  StoreRecordWord(record.bytes + kLowHalf, 0);
  return record;
}

// x / y at the given exponent, truncated, and what it left; false when
// that quotient has more than 34 digits. x and y non-zero.
inline bool QuotientAt(const Finite& x, const Finite& y, int32_t exponent,
                       U128* quotient, Remainder* remainder_kind) {
  const int x_digits = DigitCount(x.coefficient),
            y_digits = DigitCount(y.coefficient);
  const int64_t scale = int64_t{x.exponent} - y.exponent - exponent;
  U128 divisor = y.coefficient;
  int up = 0;  // the dividend is x * 10^up
  if (scale >= 0) {
    // At least 10^(x_digits - 1 + scale - y_digits).
    if (x_digits - y_digits + scale - 1 >= kDigits) return false;
    up = static_cast<int>(scale);
  } else {
    // Below 10^(x_digits - y_digits + scale + 1): when that is at most
    // 0.1, the quotient is 0 and the remainder below half.
    if (x_digits - y_digits + scale + 1 <= -1) {
      *quotient = U128{0, 0};
      *remainder_kind = Remainder::kBelowHalf;
      return true;
    }
    // y * 10^-scale has at most x_digits + 1 digits.
    divisor = MulLow(y.coefficient, Pow10(static_cast<int>(-scale)));
  }
  // ScaledQuotient needs a dividend at least the divisor.
  if (x_digits + up <= DigitCount(divisor)) {
    const U128 dividend = MulLow(x.coefficient, Pow10(up));
    if (dividend < divisor) {
      *quotient = U128{0, 0};
      *remainder_kind = KindOf(dividend, divisor);
      return true;
    }
  }
  *quotient = ScaledQuotient(x.coefficient, up, divisor, remainder_kind);
  return *quotient < Pow10(kDigits);
}

}  // namespace out_of_range_internal

// decNumberDivide's record of x / y (both finite and non-zero) where
// DivideFinite does not apply; true, as every such quotient is one of the
// kinds above.
inline bool DivideOutOfRange(const Finite& x, const Finite& y,
                             decimal128* quotient) {
  using namespace out_of_range_internal;
  const bool negative = x.negative != y.negative;
  const int32_t ideal = x.exponent - y.exponent;
  U128 coefficient;
  Remainder remainder_kind;
  // Above 10^-6143 the quotient is normal, and since DivideFinite did not
  // apply its exponent is above 6111.
  const bool below_normal =
      QuotientAt(x, y, kLowest, &coefficient, &remainder_kind) &&
      coefficient < Pow10(kDigits - 1);
  if (!below_normal) {
    if (QuotientAt(x, y, kHighest, &coefficient, &remainder_kind) &&
        remainder_kind == Remainder::kZero && ideal > kHighest) {
      *quotient = EncodeDecimal128({coefficient, kHighest, negative});
    } else {
      *quotient = InfinityRecord(negative);
    }
    return true;
  }
  int32_t exponent = kLowest;
  if (remainder_kind == Remainder::kZero) {
    uint32_t dropped;
    while (exponent < ideal) {
      const U128 shorter = DivSmall(coefficient, 10, &dropped);
      if (dropped != 0) break;
      coefficient = shorter;
      ++exponent;
    }
  } else if (RoundsUp(remainder_kind, coefficient.lo)) {
    coefficient = Add(coefficient, U128{1, 0});  // at most 10^33
  }
  *quotient = EncodeDecimal128({coefficient, exponent, negative});
  return true;
}

// decNumberAdd's record of x + y (both finite) where AddFinite does not
// apply: a sum of one sign whose rounding needs an exponent above 6111
// overflows; false for anything else.
inline bool AddOutOfRange(const Finite& x, const Finite& y, decimal128* sum) {
  if (x.negative != y.negative) return false;
  *sum = out_of_range_internal::InfinityRecord(x.negative);
  return true;
}

}  // namespace numvale::decimal

#endif  // NUMVALE_DECIMAL_OUT_OF_RANGE_H_
