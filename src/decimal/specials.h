// Results that the records' fields decide before their coefficients are
// decoded: NaN operands, infinities, zero operands of addition and
// division, and most orderings. Each result is the record that decNumber's
// calls give under the decimal128 (decimal64) context: decimal128ToNumber
// of both records, decNumberAdd, decNumberDivide or decNumberCompare, and
// decimal128FromNumber.
//
// decNumber's rules followed here:
// - A NaN operand gives a quiet NaN with the sign and payload of the left
//   operand if it is signalling, else of the right one if that is
//   signalling, else of the left one if it is a NaN, else of the right one.
//   The payload is the coefficient continuation, its declets read by value
//   (non-canonical ones too) and written canonical; the exponent
//   continuation of a NaN is ignored.
// - An invalid operation (Infinity - Infinity, Infinity / Infinity, 0 / 0)
//   gives +NaN without payload; x / 0 gives an infinity.
// - 0 + x is x, its coefficient padded with zeros towards the zero's lower
//   exponent as far as 34 digits allow; 0 + 0 has the lower exponent, and
//   is +0 when the signs differ.
// - 0 / x is a zero at the ideal exponent, clamped to -6176 .. 6111; x /
//   Infinity is a zero at -6176.
// - A comparison with a NaN converts to 0.
#ifndef NUMVALE_DECIMAL_SPECIALS_H_
#define NUMVALE_DECIMAL_SPECIALS_H_

#include <cstdint>

#include "decimal/dpd.h"

namespace numvale::decimal {

namespace specials_internal {

constexpr uint64_t kSign = uint64_t{1} << 63;
constexpr uint64_t kInfinity = uint64_t{0x78} << 56;  // combination 11110
constexpr uint64_t kQuietNaN = uint64_t{0x7C} << 56;  // 11111, bit 121 clear

// The combination field (five bits under the sign).
inline unsigned Field(uint64_t top) {
  return static_cast<unsigned>(top >> 58) & 0x1F;
}
inline bool IsSpecial(uint64_t top) { return Field(top) >= 0x1E; }
inline bool IsNaN(uint64_t top) { return Field(top) == 0x1F; }
inline bool IsSignalling(uint64_t top) {
  return IsNaN(top) && ((top >> 57) & 1) != 0;
}
inline bool IsNegative(uint64_t top) { return (top >> 63) != 0; }

// The leading digit of a finite record.
inline unsigned Lead(uint64_t top) {
  unsigned lead, exponent_top;
  dpd::Combination(top, &lead, &exponent_top);
  return lead;
}

// The biased exponent of a finite record whose exponent continuation has
// `bits` bits.
inline unsigned BiasedExponent(uint64_t top, int bits) {
  unsigned lead, exponent_top;
  dpd::Combination(top, &lead, &exponent_top);
  return exponent_top << bits |
         (static_cast<unsigned>(top >> (58 - bits)) & ((1u << bits) - 1));
}

// The two record formats: the word holding sign and combination field
// (top), the declets of the coefficient continuation (declet 0 the most
// significant) and the count of zero bits above its first set bit.
struct Layout128 {
  struct Words {
    uint64_t high, low;
  };
  static constexpr int kDeclets = 11, kExponentBits = 12, kBias = 6176;
  static constexpr uint64_t kHighContinuation = (uint64_t{1} << 46) - 1;

  static uint64_t Top(const Words& r) { return r.high; }
  static unsigned DecletAt(const Words& r, int k) {
    const int shift = 10 * (kDeclets - 1 - k);
    const uint64_t bits = shift >= 64   ? r.high >> (shift - 64)
                          : shift == 60 ? (r.high << 4 | r.low >> 60)
                                        : r.low >> shift;
    return static_cast<unsigned>(bits) & 0x3FF;
  }
  static bool ContinuationIsZero(const Words& r) {
    return ((r.high & kHighContinuation) | r.low) == 0;
  }
  static int ContinuationZeros(const Words& r) {
    const uint64_t high = r.high & kHighContinuation;
    if (high != 0) return __builtin_clzll(high) - 18;
    return r.low != 0 ? 46 + __builtin_clzll(r.low) : 110;
  }
};

struct Layout64 {
  struct Words {
    uint64_t word;
  };
  static constexpr int kDeclets = 5, kExponentBits = 8, kBias = 398;
  static constexpr uint64_t kContinuation = (uint64_t{1} << 50) - 1;

  static uint64_t Top(const Words& r) { return r.word; }
  static unsigned DecletAt(const Words& r, int k) {
    return static_cast<unsigned>(r.word >> (10 * (kDeclets - 1 - k))) & 0x3FF;
  }
  static bool ContinuationIsZero(const Words& r) {
    return (r.word & kContinuation) == 0;
  }
  static int ContinuationZeros(const Words& r) {
    const uint64_t continuation = r.word & kContinuation;
    return continuation != 0 ? __builtin_clzll(continuation) - 14 : 50;
  }
};

// A finite record whose coefficient is 0: leading digit 0 (combination
// field xx000, xx not 11) and every declet 000, the only declet of value 0.
template <typename Layout>
inline bool IsZeroRecord(const typename Layout::Words& r) {
  const uint64_t top = Layout::Top(r);
  return (top & (uint64_t{7} << 58)) == 0 && (top >> 61 & 3) != 3 &&
         Layout::ContinuationIsZero(r);
}

// The number of digits of a finite non-zero coefficient.
template <typename Layout>
inline int CoefficientDigits(const typename Layout::Words& r) {
  constexpr int kAll = 3 * Layout::kDeclets + 1;
  if (Lead(Layout::Top(r)) != 0) return kAll;
  const int first = Layout::ContinuationZeros(r) / 10;
  const unsigned value = kDeclets.value[Layout::DecletAt(r, first)];
  return 3 * (Layout::kDeclets - 1 - first) + (value >= 100  ? 3
                                               : value >= 10 ? 2
                                                             : 1);
}

// decNumberCompare of two records, converted to -1, 0 or 1, where the
// fields decide it: NaNs (0), infinities, zeros, signs, the adjusted
// exponents, and the declets from the top where the exponents are equal.
// False (order unset) for two finite non-zero values of one sign and one
// adjusted exponent but different exponents, whose digits lie at
// different places within their declets.
template <typename Layout>
inline bool CompareRecordWords(const typename Layout::Words& a,
                               const typename Layout::Words& b,
                               int32_t* order) {
  const uint64_t a_top = Layout::Top(a), b_top = Layout::Top(b);
  const bool a_negative = IsNegative(a_top), b_negative = IsNegative(b_top);
  if (__builtin_expect(IsSpecial(a_top) || IsSpecial(b_top), 0)) {
    if (IsNaN(a_top) || IsNaN(b_top)) {
      *order = 0;
    } else if (IsSpecial(a_top) && IsSpecial(b_top)) {
      *order = a_negative == b_negative ? 0 : a_negative ? -1 : 1;
    } else if (IsSpecial(a_top)) {
      *order = a_negative ? -1 : 1;
    } else {
      *order = b_negative ? 1 : -1;
    }
    return true;
  }
  const bool a_zero = IsZeroRecord<Layout>(a), b_zero = IsZeroRecord<Layout>(b);
  if (a_zero || b_zero) {
    *order = a_zero && b_zero ? 0
             : a_zero         ? (b_negative ? 1 : -1)
                              : (a_negative ? -1 : 1);
    return true;
  }
  if (a_negative != b_negative) {
    *order = a_negative ? -1 : 1;
    return true;
  }
  const int a_exponent =
                static_cast<int>(BiasedExponent(a_top, Layout::kExponentBits)),
            b_exponent =
                static_cast<int>(BiasedExponent(b_top, Layout::kExponentBits));
  const int a_adjusted = a_exponent + CoefficientDigits<Layout>(a),
            b_adjusted = b_exponent + CoefficientDigits<Layout>(b);
  int magnitude = 0;
  if (a_adjusted != b_adjusted) {
    magnitude = a_adjusted < b_adjusted ? -1 : 1;
  } else if (a_exponent != b_exponent) {
    return false;
  } else {
    const unsigned a_lead = Lead(a_top), b_lead = Lead(b_top);
    if (a_lead != b_lead) {
      magnitude = a_lead < b_lead ? -1 : 1;
    } else {
      for (int k = 0; k < Layout::kDeclets; ++k) {
        const unsigned x = kDeclets.value[Layout::DecletAt(a, k)],
                       y = kDeclets.value[Layout::DecletAt(b, k)];
        if (x != y) {
          magnitude = x < y ? -1 : 1;
          break;
        }
      }
    }
  }
  *order = a_negative ? -magnitude : magnitude;
  return true;
}

using Words128 = Layout128::Words;

// The record with each declet of its coefficient continuation canonical,
// as decNumber writes the value it reads: a non-canonical declet (bits 6, 5
// and 3 .. 1 set, three digits of 8 or 9) is canonical with bits 9 and 8
// clear, which it ignores.
inline Words128 CanonicalDeclets(Words128 r) {
  // From the first declet that is not 000.
  for (int k = Layout128::ContinuationZeros(r) / 10; k < Layout128::kDeclets;
       ++k) {
    if ((Layout128::DecletAt(r, k) & 0x6E) == 0x6E) {
      const int bit = 10 * (Layout128::kDeclets - 1 - k) + 8;  // bits 8, 9
      if (bit >= 64) {
        r.high &= ~(uint64_t{3} << (bit - 64));
      } else {
        r.low &= ~(uint64_t{3} << bit);
      }
    }
  }
  return r;
}

// The quiet NaN that propagates the NaN record nan: its sign, and its
// payload with canonical declets.
inline Words128 QuietNaN(Words128 nan) {
  const Words128 payload =
      CanonicalDeclets({nan.high & Layout128::kHighContinuation, nan.low});
  return {(nan.high & kSign) | kQuietNaN | payload.high, payload.low};
}

// decNaNs: where a or b is a NaN, the NaN that the operation gives.
inline Words128 PropagateNaN(Words128 a, Words128 b) {
  const bool from_left =
      IsSignalling(a.high) || (!IsSignalling(b.high) && IsNaN(a.high));
  return QuietNaN(from_left ? a : b);
}

inline Words128 Infinity(bool negative) {
  return {(negative ? kSign : 0) | kInfinity, 0};
}

// A zero of exponent -6176 .. 6111.
inline Words128 Zero(bool negative, int32_t exponent) {
  const uint64_t biased = static_cast<uint64_t>(exponent + Layout128::kBias);
  return {
      (negative ? kSign : 0) | (biased >> 12) << 61 | (biased & 0xFFF) << 46,
      0};
}

// 0 + x or x + 0 as decNumberAdd gives it, where a is the left operand
// and a_is_zero tells which operand is the zero (the other may be zero
// too).
inline Words128 AddZero(Words128 a, Words128 b, bool a_is_zero) {
  const Words128 zero = a_is_zero ? a : b, other = a_is_zero ? b : a;
  const unsigned zero_exponent = BiasedExponent(zero.high, 12),
                 other_exponent = BiasedExponent(other.high, 12);
  if (IsZeroRecord<Layout128>(other)) {  // 0 + 0: the lower exponent
    const bool negative =
        IsNegative(zero.high) && IsNegative(other.high);  // +0 unless both -0
    const unsigned exponent =
        zero_exponent < other_exponent ? zero_exponent : other_exponent;
    return Zero(negative, static_cast<int32_t>(exponent) - Layout128::kBias);
  }
  if (zero_exponent >= other_exponent) return CanonicalDeclets(other);
  // Padded towards the zero's lower exponent, exactly, up to 34 digits.
  Finite sum;
  dpd::DecodeDecimal128(other.high, other.low, &sum);
  int shift = static_cast<int>(other_exponent - zero_exponent);
  const int room = 34 - DigitCount(sum.coefficient);
  if (shift > room) shift = room;
  sum.coefficient = MulLow(sum.coefficient, Pow10(shift));
  sum.exponent -= shift;
  Words128 padded;
  dpd::EncodeDecimal128(sum, &padded.high, &padded.low);
  return padded;
}

}  // namespace specials_internal

// A decimal128 record as its more and less significant 64-bit words.
using Words128 = specials_internal::Words128;

// decNumberAdd's record of a + b where a NaN, an infinity or a zero
// decides it; false for two finite non-zero operands.
inline bool AddSpecial(Words128 a, Words128 b, Words128* sum) {
  using namespace specials_internal;
  if (__builtin_expect(IsSpecial(a.high) || IsSpecial(b.high), 0)) {
    if (IsNaN(a.high) || IsNaN(b.high)) {
      *sum = PropagateNaN(a, b);
    } else if (!IsSpecial(a.high)) {
      *sum = Infinity(IsNegative(b.high));
    } else if (IsSpecial(b.high) && IsNegative(a.high) != IsNegative(b.high)) {
      *sum = {kQuietNaN, 0};  // Infinity - Infinity
    } else {
      *sum = Infinity(IsNegative(a.high));
    }
    return true;
  }
  const bool a_zero = IsZeroRecord<Layout128>(a);
  if (__builtin_expect(a_zero || IsZeroRecord<Layout128>(b), 0)) {
    *sum = AddZero(a, b, a_zero);
    return true;
  }
  return false;
}

// decNumberDivide's record of a / b where a NaN, an infinity or a
// zero decides it; false for two finite non-zero operands.
inline bool DivideSpecial(Words128 a, Words128 b, Words128* quotient) {
  using namespace specials_internal;
  const bool negative = IsNegative(a.high) != IsNegative(b.high);
  if (__builtin_expect(IsSpecial(a.high) || IsSpecial(b.high), 0)) {
    if (IsNaN(a.high) || IsNaN(b.high)) {
      *quotient = PropagateNaN(a, b);
    } else if (!IsSpecial(a.high)) {  // x / Infinity
      *quotient = Zero(negative, -Layout128::kBias);
    } else if (IsSpecial(b.high)) {  // Infinity / Infinity
      *quotient = {kQuietNaN, 0};
    } else {  // Infinity / x, x = 0 included
      *quotient = Infinity(negative);
    }
    return true;
  }
  const bool a_zero = IsZeroRecord<Layout128>(a);
  if (__builtin_expect(IsZeroRecord<Layout128>(b), 0)) {
    *quotient = a_zero ? Words128{kQuietNaN, 0} : Infinity(negative);
    return true;
  }
  if (__builtin_expect(a_zero, 0)) {
    constexpr int32_t kLowest = -6176, kHighest = 6111;
    int32_t exponent =
        static_cast<int32_t>(BiasedExponent(a.high, 12)) -
        static_cast<int32_t>(BiasedExponent(b.high, 12));  // the ideal one
    if (exponent < kLowest) exponent = kLowest;
    if (exponent > kHighest) exponent = kHighest;
    *quotient = Zero(negative, exponent);
    return true;
  }
  return false;
}

// decNumberCompare of two decimal128 records, converted to -1, 0 or 1,
// where the fields decide it (see CompareRecordWords).
inline bool CompareRecords(Words128 left, Words128 right, int32_t* order) {
  using namespace specials_internal;
  return CompareRecordWords<Layout128>(left, right, order);
}

// The same for decimal64 records (as 64-bit words) under the decimal64
// context.
inline bool CompareRecords(uint64_t left, uint64_t right, int32_t* order) {
  using namespace specials_internal;
  return CompareRecordWords<Layout64>({left}, {right}, order);
}

}  // namespace numvale::decimal

#endif  // NUMVALE_DECIMAL_SPECIALS_H_
