// decNumberAdd of two finite decimal128 values on coefficients held as
// nine-digit groups in 32-bit words, for 32-bit targets: three declets make
// a group by two multiplications by 1000, and a group makes three declets
// by two divisions by 1000, which compilers make multiplications. The
// binary coefficient of fast_paths.h costs 64-bit multiplications to build
// there and up to nine division instructions to take apart. Same results as
// AddFinite, step for step (see there for why they are decNumber's).
#ifndef NUMVALE_DECIMAL_DIGIT_GROUPS_H_
#define NUMVALE_DECIMAL_DIGIT_GROUPS_H_

#include <stdint.h>

#include "decimal/fast_paths.h"
#include "dpd/codec.h"

namespace numvale::decimal {

constexpr uint32_t kGroupBase = 1000000000;  // 10^9
constexpr int kGroupDigits = 9;

// Up to 45 digits, least significant group first: a sum of a coefficient
// scaled to 37 digits and one of 34 needs 38.
constexpr int kSumGroups = 5;

struct GroupedFinite {
  uint32_t group[dpd::kGroups];  // the coefficient, below 10^34
  int32_t exponent;
  bool negative;
};

inline constexpr uint32_t kTenTo[10] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

inline int DigitCount32(uint32_t x) {  // 1 for 0
  // A comparison per digit, which the branch predictor runs ahead of: a
  // count from the bit length, its steps in series, measured slower.
  int count = 1;
  while (count < 10 && x >= kTenTo[count]) ++count;
  return count;
}

// The digits of `count` groups (1 for 0).
inline int GroupDigits(const uint32_t* group, int count) {
  int top = count - 1;
  while (top > 0 && group[top] == 0) --top;
  return kGroupDigits * top + DigitCount32(group[top]);
}

inline bool GroupsZero(const uint32_t* group, int count) {
  uint32_t any = 0;
  for (int i = 0; i < count; ++i) any |= group[i];
  return any == 0;
}

// a < b, both of `count` groups.
inline bool GroupsLess(const uint32_t* a, const uint32_t* b, int count) {
  for (int i = count - 1; i >= 0; --i) {
    if (a[i] != b[i]) return a[i] < b[i];
  }
  return false;
}

// out := in * 10^(9q + r), `count` groups each, the digits shifted past the
// top lost (the callers shift no digit that far). r is a template
// argument so that every division is by a constant.
template <int r>
inline void ShiftUp(const uint32_t* in, int count, int q, uint32_t* out) {
  constexpr uint32_t kStay = kTenTo[kGroupDigits - r], kUp = kTenTo[r];
  uint32_t carry = 0;
  for (int i = 0; i < count; ++i) {
    if (i < q) {
      out[i] = 0;
      continue;
    }
    const uint32_t x = in[i - q];
    if constexpr (r == 0) {
      out[i] = x;
    } else {
      out[i] = (x % kStay) * kUp + carry;
      carry = x / kStay;
    }
  }
}

// out := in / 10^(9q + r), `count` groups each; returns the digits dropped
// from the group that keeps some (its last r), and *below is set when a
// whole group dropped was not 0.
template <int r>
inline uint32_t ShiftDown(const uint32_t* in, int count, int q, uint32_t* out,
                          bool* below) {
  constexpr uint32_t kDown = kTenTo[r], kUp = kTenTo[kGroupDigits - r];
  uint32_t any = 0;
  for (int i = 0; i < q && i < count; ++i) any |= in[i];
  *below = any != 0;
  const uint32_t dropped = q < count ? in[q] % kDown : 0;
  for (int i = 0; i < count; ++i) {
    const int from = i + q;
    const uint32_t high = from + 1 < count ? in[from + 1] % kDown : 0;
    out[i] = (from < count ? in[from] / kDown : 0) + high * kUp;
  }
  return dropped;
}

inline void ShiftUpDigits(const uint32_t* in, int count, int digits,
                          uint32_t* out) {
  const int q = digits / kGroupDigits;
  switch (digits % kGroupDigits) {
    case 0:
      return ShiftUp<0>(in, count, q, out);
    case 1:
      return ShiftUp<1>(in, count, q, out);
    case 2:
      return ShiftUp<2>(in, count, q, out);
    case 3:
      return ShiftUp<3>(in, count, q, out);
    case 4:
      return ShiftUp<4>(in, count, q, out);
    case 5:
      return ShiftUp<5>(in, count, q, out);
    case 6:
      return ShiftUp<6>(in, count, q, out);
    case 7:
      return ShiftUp<7>(in, count, q, out);
    default:
      return ShiftUp<8>(in, count, q, out);
  }
}

inline uint32_t ShiftDownDigits(const uint32_t* in, int count, int digits,
                                uint32_t* out, bool* below) {
  const int q = digits / kGroupDigits;
  switch (digits % kGroupDigits) {
    case 0:
      return ShiftDown<0>(in, count, q, out, below);
    case 1:
      return ShiftDown<1>(in, count, q, out, below);
    case 2:
      return ShiftDown<2>(in, count, q, out, below);
    case 3:
      return ShiftDown<3>(in, count, q, out, below);
    case 4:
      return ShiftDown<4>(in, count, q, out, below);
    case 5:
      return ShiftDown<5>(in, count, q, out, below);
    case 6:
      return ShiftDown<6>(in, count, q, out, below);
    case 7:
      return ShiftDown<7>(in, count, q, out, below);
    default:
      return ShiftDown<8>(in, count, q, out, below);
  }
}

// AddFinite on groups: the same alignment (the higher operand scaled up
// within 37 digits, the lower one cut down with a sticky digit), the same
// exact or rounded sum and the same conditions for giving up. Compiled into
// each caller: out of line, its operands and sum pass through memory, which
// measured slower in Decfloat34Add and DecimalAdd alike.
[[gnu::always_inline]] inline bool AddGrouped(const GroupedFinite& x,
                                              const GroupedFinite& y,
                                              GroupedFinite* sum) {
  const GroupedFinite& high = x.exponent >= y.exponent ? x : y;
  const GroupedFinite& low = x.exponent >= y.exponent ? y : x;
  const int shift = high.exponent - low.exponent;
  uint32_t wide_high[kSumGroups] = {}, wide_low[kSumGroups] = {};
  for (int i = 0; i < dpd::kGroups; ++i) {
    wide_high[i] = high.group[i];
    wide_low[i] = low.group[i];
  }
  const bool high_zero = GroupsZero(high.group, dpd::kGroups);
  const int high_digits = GroupDigits(high.group, dpd::kGroups);
  int scale = shift;
  if (!high_zero && high_digits + shift > kDigits && 37 - high_digits < scale) {
    scale = 37 - high_digits;
  }
  bool sticky = false;
  uint32_t lower[kSumGroups], higher[kSumGroups];
  if (scale == shift) {
    for (int i = 0; i < kSumGroups; ++i) lower[i] = wide_low[i];
  } else if (shift - scale >= kDigits) {
    sticky = !GroupsZero(wide_low, kSumGroups);
    for (uint32_t& group : lower) group = 0;
  } else {
    bool below;
    const uint32_t dropped =
        ShiftDownDigits(wide_low, kSumGroups, shift - scale, lower, &below);
    sticky = below || dropped != 0;
  }
  if (high_zero) {
    for (uint32_t& group : higher) group = 0;
  } else if (high_digits + scale <= kGroupDigits) {
    // Scaled within its one group, as short operands are: a multiplication.
    higher[0] = high.group[0] * kTenTo[scale];
    for (int i = 1; i < kSumGroups; ++i) higher[i] = 0;
  } else {
    ShiftUpDigits(wide_high, kSumGroups, scale, higher);
  }
  int32_t exponent = high.exponent - scale;

  uint32_t total[kSumGroups];
  if (high.negative == low.negative) {
    uint32_t carry = 0;
    for (int i = 0; i < kSumGroups; ++i) {
      uint32_t t = higher[i] + lower[i] + carry;  // below 2 * 10^9 + 1
      carry = t >= kGroupBase ? 1 : 0;
      total[i] = carry != 0 ? t - kGroupBase : t;
    }
    sum->negative = high.negative;
  } else {
    const bool lower_larger = !sticky && GroupsLess(higher, lower, kSumGroups);
    const uint32_t* big = lower_larger ? lower : higher;
    const uint32_t* small = lower_larger ? higher : lower;
    // A lost digit lies below the difference: one unit less, and sticky.
    uint32_t borrow = sticky ? 1 : 0;
    for (int i = 0; i < kSumGroups; ++i) {
      const uint32_t take = small[i] + borrow;
      borrow = big[i] < take ? 1 : 0;
      total[i] = borrow != 0 ? big[i] + kGroupBase - take : big[i] - take;
    }
    const bool zero = GroupsZero(total, kSumGroups);
    sum->negative = lower_larger ? low.negative : zero ? false : high.negative;
  }

  // At most 34 digits: none in the fifth group, seven in the fourth.
  const bool fits = total[4] == 0 && total[3] < kTenTo[kDigits - 27];
  uint32_t kept[kSumGroups];
  Remainder kind = Remainder::kZero;
  if (!sticky && fits) {
    for (int i = 0; i < kSumGroups; ++i) kept[i] = total[i];
  } else {
    // 35 to 38 digits (at least 36 when sticky): rounded to 34.
    const int drop = GroupDigits(total, kSumGroups) - kDigits;
    bool below;
    const uint32_t dropped =
        ShiftDownDigits(total, kSumGroups, drop, kept, &below);
    const uint32_t half = 5 * kTenTo[drop - 1];
    kind =
        static_cast<Remainder>((dropped != 0 || sticky) + (dropped >= half) +
                               (dropped > half || (dropped == half && sticky)));
    exponent += drop;
  }
  if (RoundsUp(kind, kept[0])) {
    // Up one unit; 10^34 becomes 10^33 one place up.
    for (int i = 0; i < kSumGroups; ++i) {
      if (++kept[i] != kGroupBase) break;
      kept[i] = 0;
    }
    if (kept[dpd::kGroups - 1] == kTenTo[kDigits - 27]) {
      kept[dpd::kGroups - 1] = kTenTo[kDigits - 28];
      exponent += 1;
    }
  }
  if (exponent > kMaxExponent) return false;
  for (int i = 0; i < dpd::kGroups; ++i) sum->group[i] = kept[i];
  sum->exponent = exponent;
  return true;
}

// A binary coefficient below 10^34 as groups: three divisions.
inline void ToGroups(U128 c, uint32_t* group) {
  U128 rest = DivSmall(c, kGroupBase, &group[0]);
  rest = DivSmall(rest, kGroupBase, &group[1]);
  rest = DivSmall(rest, kGroupBase, &group[2]);
  group[3] = static_cast<uint32_t>(rest.lo);
}

// DivideFinite with the quotient's trailing zeros taken off in groups,
// where DivideFinite divides the binary coefficient by 10^9 and by 10 for
// each: the same quotient, shortened up toward the same ideal exponent.
inline bool DivideGrouped(const Finite& x, const Finite& y,
                          GroupedFinite* quotient) {
  U128 coefficient;
  int32_t exponent;
  Remainder remainder_kind;
  if (!QuotientDigits(x, y, &coefficient, &exponent, &remainder_kind)) {
    return false;
  }
  if (remainder_kind == Remainder::kZero) {
    uint32_t group[dpd::kGroups];
    ToGroups(coefficient, group);
    // The trailing zeros, but no more than take the exponent to the ideal
    // one (see DivideFinite); the coefficient is not zero.
    int zeros = 0;
    int i = 0;
    for (; group[i] == 0; ++i) zeros += kGroupDigits;
    for (uint32_t g = group[i]; g % 10 == 0; g /= 10) ++zeros;
    const int32_t room = x.exponent - y.exponent - exponent;
    const int drop = zeros < room ? zeros : room;
    bool below;
    ShiftDownDigits(group, dpd::kGroups, drop, quotient->group, &below);
    exponent += drop;
  } else {
    RoundHalfEven(remainder_kind, &coefficient, &exponent);
    ToGroups(coefficient, quotient->group);
  }
  if (exponent > kMaxExponent) return false;
  quotient->exponent = exponent;
  quotient->negative = x.negative != y.negative;
  return true;
}

}  // namespace numvale::decimal

#endif  // NUMVALE_DECIMAL_DIGIT_GROUPS_H_
