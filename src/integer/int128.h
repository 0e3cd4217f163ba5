// 128-bit two's-complement values for the Int128 exports.
//
// A value is a 128-bit pattern read as a signed integer in two's
// complement, -2^127 .. 2^127 - 1: it is built from and read back as its
// two 64-bit halves, high() and low() (the record's bytes 8 .. 15 and
// 0 .. 7), and supports only what the exports need: wrapping addition and
// negation, equality, the full 64-by-64-bit product (MulWide), and unsigned
// quotient and remainder of the bit patterns (UnsignedDivMod), from which
// the templates below make the signed order (Compare), checked addition
// (AddOverflows) and truncating division (DivMod); Parse and Format are in
// int128_text.h. Two types share that interface: PortableInt128 on two
// 64-bit halves (the only one on 32-bit targets) and NativeInt128 on
// unsigned __int128 where the compiler has it; `Value` names the one the
// exports use. Nothing here touches the heap or writable global state. In
// the division code a "limb" is a 32-bit word of a value; "digits" are
// always decimal ones.
#ifndef NUMVALE_SRC_INTEGER_INT128_H_
#define NUMVALE_SRC_INTEGER_INT128_H_

#include <assert.h>
#include <stdint.h>
#include <string.h>

#include "byte_order.h"

namespace numvale::integer {

// ---- PortableInt128 ------------------------------------------------------

class PortableInt128 {
 public:
  constexpr PortableInt128() = default;
  constexpr PortableInt128(uint64_t high, uint64_t low)
      : low_(low), high_(high) {}

  constexpr uint64_t high() const { return high_; }
  constexpr uint64_t low() const { return low_; }

  friend constexpr PortableInt128 operator+(PortableInt128 a,
                                            PortableInt128 b) {
    const uint64_t low = a.low_ + b.low_;
    return PortableInt128(a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low);
  }
  friend constexpr PortableInt128 operator-(PortableInt128 a) {
    return PortableInt128(~a.high_ + (a.low_ == 0 ? 1 : 0), ~a.low_ + 1);
  }
  friend constexpr bool operator==(PortableInt128 a, PortableInt128 b) {
    return a.low_ == b.low_ && a.high_ == b.high_;
  }

  // The full 128-bit product of a and b: returns the low half.
  static constexpr uint64_t MulWide(uint64_t a, uint64_t b, uint64_t* high) {
    const uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32;
    const uint64_t b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const uint64_t p00 = a0 * b0, p01 = a0 * b1;
    const uint64_t p10 = a1 * b0, p11 = a1 * b1;
    const uint64_t middle =
        (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    *high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
    return (middle << 32) | (p00 & 0xFFFFFFFFu);
  }

  // Unsigned quotient and remainder of the bit patterns; divisor != 0.
  static void UnsignedDivMod(PortableInt128 dividend, PortableInt128 divisor,
                             PortableInt128* quotient,
                             PortableInt128* remainder);

 private:
  uint64_t low_ = 0;
  uint64_t high_ = 0;
};

// Knuth's algorithm D on 32-bit limbs, least significant first:
// u (m limbs) / v (n limbs), 2 <= n <= m <= 4, v[n - 1] != 0. Writes the
// m - n + 1 quotient limbs to q and the n remainder limbs to r.
inline void KnuthDivide(const uint32_t* u, int m, const uint32_t* v, int n,
                        uint32_t* q, uint32_t* r) {
  assert(2 <= n && n <= m && m <= 4);
  assert(v[n - 1] != 0);
  constexpr uint64_t kBase = uint64_t{1} << 32;
  /* D1: normalize */
  // Shift so the divisor's top limb has its high bit set. Shifting a pair
  // of limbs held in 64 bits keeps s == 0 well defined.
  const int s = __builtin_clz(v[n - 1]);
  const auto shifted = [s](uint32_t high, uint32_t low) {
    return static_cast<uint32_t>(((uint64_t{high} << 32) | low) >> (32 - s));
  };
  uint32_t vn[4];
  uint32_t un[5];
  for (int i = n - 1; i > 0; --i) vn[i] = shifted(v[i], v[i - 1]);
  vn[0] = shifted(v[0], 0);
  un[m] = shifted(0, u[m - 1]);
  for (int i = m - 1; i > 0; --i) un[i] = shifted(u[i], u[i - 1]);
  un[0] = shifted(u[0], 0);
  assert((vn[n - 1] >> 31) != 0);

  /* D2: loop over the quotient limbs, most significant first */
  for (int j = m - n; j >= 0; --j) {
    /* D3: estimate the quotient limb */
    // From the top two dividend limbs; it is at most two too large, and
    // the test against the next limb removes most of that.
    const uint64_t top = (uint64_t{un[j + n]} << 32) | un[j + n - 1];
    uint64_t qhat = top / vn[n - 1];
    uint64_t rhat = top - qhat * vn[n - 1];
    while (qhat >= kBase || qhat * vn[n - 2] > ((rhat << 32) | un[j + n - 2])) {
      --qhat;
      rhat += vn[n - 1];
      if (rhat >= kBase) break;
    }
    /* D4: multiply and subtract */
    // qhat * vn from the current window of un.
    uint64_t carry = 0;
    uint64_t borrow = 0;
    for (int i = 0; i < n; ++i) {
      const uint64_t product = qhat * vn[i] + carry;
      carry = product >> 32;
      const uint64_t t = uint64_t{un[i + j]} - (product & 0xFFFFFFFFu) - borrow;
      un[i + j] = static_cast<uint32_t>(t);
      borrow = t >> 63;
    }
    const uint64_t t = uint64_t{un[j + n]} - carry - borrow;
    un[j + n] = static_cast<uint32_t>(t);
    /* D5: test the remainder */
    q[j] = static_cast<uint32_t>(qhat);
    if ((t >> 63) != 0) {
      /* D6: add back */
      // qhat was still one too large (rare): add the divisor back.
      q[j] -= 1;
      uint64_t sum_carry = 0;
      for (int i = 0; i < n; ++i) {
        const uint64_t sum = uint64_t{un[i + j]} + vn[i] + sum_carry;
        un[i + j] = static_cast<uint32_t>(sum);
        sum_carry = sum >> 32;
      }
      un[j + n] += static_cast<uint32_t>(sum_carry);
    }
    /* D7: loop on j */
  }
  /* D8: unnormalize the remainder */
  for (int i = 0; i < n; ++i) {
    r[i] = static_cast<uint32_t>(((uint64_t{un[i + 1]} << 32) | un[i]) >> s);
  }
}

inline void ToLimbs(PortableInt128 x, uint32_t limbs[4]) {
  limbs[0] = static_cast<uint32_t>(x.low());
  limbs[1] = static_cast<uint32_t>(x.low() >> 32);
  limbs[2] = static_cast<uint32_t>(x.high());
  limbs[3] = static_cast<uint32_t>(x.high() >> 32);
}

inline PortableInt128 FromLimbs(const uint32_t limbs[4]) {
  return PortableInt128((uint64_t{limbs[3]} << 32) | limbs[2],
                        (uint64_t{limbs[1]} << 32) | limbs[0]);
}

inline int SignificantLimbs(const uint32_t limbs[4]) {
  int n = 4;
  while (n > 0 && limbs[n - 1] == 0) --n;
  return n;
}

inline void PortableInt128::UnsignedDivMod(PortableInt128 dividend,
                                           PortableInt128 divisor,
                                           PortableInt128* quotient,
                                           PortableInt128* remainder) {
  if ((dividend.high_ | divisor.high_) == 0) {
    *quotient = PortableInt128(0, dividend.low_ / divisor.low_);
    *remainder = PortableInt128(0, dividend.low_ % divisor.low_);
    return;
  }
  if (dividend.high_ < divisor.high_ ||
      (dividend.high_ == divisor.high_ && dividend.low_ < divisor.low_)) {
    *quotient = PortableInt128();
    *remainder = dividend;
    return;
  }
  uint32_t u[4], v[4], q[4] = {0, 0, 0, 0}, r[4] = {0, 0, 0, 0};
  ToLimbs(dividend, u);
  ToLimbs(divisor, v);
  const int m = SignificantLimbs(u);
  const int n = SignificantLimbs(v);
  if (n == 1) {
    // Short division by one limb.
    uint64_t rest = 0;
    for (int i = m - 1; i >= 0; --i) {
      const uint64_t part = (rest << 32) | u[i];
      q[i] = static_cast<uint32_t>(part / v[0]);
      rest = part % v[0];
    }
    r[0] = static_cast<uint32_t>(rest);
  } else {
    KnuthDivide(u, m, v, n, q, r);
  }
  *quotient = FromLimbs(q);
  *remainder = FromLimbs(r);
}

// ---- NativeInt128 ----------------------------------------------------------

#if defined(__SIZEOF_INT128__)
#define NUMVALE_HAVE_NATIVE_INT128 1

__extension__ typedef unsigned __int128 NativeUint128;

class NativeInt128 {
 public:
  constexpr NativeInt128() = default;
  constexpr NativeInt128(uint64_t high, uint64_t low)
      : bits_((NativeUint128{high} << 64) | low) {}

  constexpr uint64_t high() const { return static_cast<uint64_t>(bits_ >> 64); }
  constexpr uint64_t low() const { return static_cast<uint64_t>(bits_); }

  friend constexpr NativeInt128 operator+(NativeInt128 a, NativeInt128 b) {
    return FromBits(a.bits_ + b.bits_);
  }
  friend constexpr NativeInt128 operator-(NativeInt128 a) {
    return FromBits(-a.bits_);
  }
  friend constexpr bool operator==(NativeInt128 a, NativeInt128 b) {
    return a.bits_ == b.bits_;
  }

  static constexpr uint64_t MulWide(uint64_t a, uint64_t b, uint64_t* high) {
    const NativeUint128 product = NativeUint128{a} * b;
    *high = static_cast<uint64_t>(product >> 64);
    return static_cast<uint64_t>(product);
  }

  static void UnsignedDivMod(NativeInt128 dividend, NativeInt128 divisor,
                             NativeInt128* quotient, NativeInt128* remainder) {
    if (((dividend.bits_ | divisor.bits_) >> 64) == 0) {
      // A 64-bit division is much cheaper than the 128-bit library routine.
      const uint64_t n = dividend.low(), d = divisor.low();
      *quotient = NativeInt128(0, n / d);
      *remainder = NativeInt128(0, n % d);
      return;
    }
#if defined(__x86_64__)
    // Without the library routine, whose 128-bit arguments and result pass
    // through memory: under the Windows calling convention, where the
    // result is written in halves and read back whole, it took three times
    // the time of the divisions themselves.
    if (divisor.high() != 0) {
      WideDivisorDivMod(dividend, divisor, quotient, remainder);
    } else {
      // Long division by one 64-bit digit: high / d, then the rest.
      const uint64_t d = divisor.low();
      const uint64_t high = dividend.high();
      uint64_t rest;
      const uint64_t low = DivideTwoByOne(high % d, dividend.low(), d, &rest);
      *quotient = NativeInt128(high / d, low);
      *remainder = NativeInt128(0, rest);
    }
    return;
#endif
    const NativeUint128 q = dividend.bits_ / divisor.bits_;
    *quotient = FromBits(q);
    *remainder = FromBits(dividend.bits_ - q * divisor.bits_);
  }

 private:
#if defined(__x86_64__)
  // (high:low) / divisor for high < divisor, and the remainder, by the
  // processor's 128-by-64-bit division, which the compiler does not emit
  // for a quotient it cannot prove to fit 64 bits.
  static uint64_t DivideTwoByOne(uint64_t high, uint64_t low, uint64_t divisor,
                                 uint64_t* remainder) {
    uint64_t quotient;
    __asm__("divq %4"
            : "=a"(quotient), "=d"(*remainder)
            : "a"(low), "d"(high), "rm"(divisor));
    return quotient;
  }

  // divisor >= 2^64, so the quotient fits 64 bits. The quotient of the
  // halved dividend by the divisor's top 64 bits, normalized, undone by
  // the normalization, is the quotient or one more than it after one
  // decrement (Hacker's Delight, 9-5): one hardware division and one
  // correction, where the library routine takes a call and more branches.
  static void WideDivisorDivMod(NativeInt128 dividend, NativeInt128 divisor,
                                NativeInt128* quotient,
                                NativeInt128* remainder) {
    const int shift = __builtin_clzll(divisor.high());  // 0 .. 63
    const uint64_t top = static_cast<uint64_t>((divisor.bits_ << shift) >> 64);
    const NativeUint128 halved = dividend.bits_ >> 1;
    // halved < 2^127 <= top * 2^64, so the division cannot overflow.
    uint64_t unused;
    uint64_t q = DivideTwoByOne(static_cast<uint64_t>(halved >> 64),
                                static_cast<uint64_t>(halved), top, &unused) >>
                 (63 - shift);
    if (q != 0) --q;
    NativeUint128 r = dividend.bits_ - NativeUint128{q} * divisor.bits_;
    if (r >= divisor.bits_) {
      ++q;
      r -= divisor.bits_;
    }
    *quotient = NativeInt128(0, q);
    *remainder = FromBits(r);
  }
#endif

  static constexpr NativeInt128 FromBits(NativeUint128 bits) {
    NativeInt128 x;
    x.bits_ = bits;
    return x;
  }

  NativeUint128 bits_ = 0;
};

using Value = NativeInt128;
#else
using Value = PortableInt128;
#endif

// ---- Operations on either type -----------------------------------------

// The record is two little-endian halves, the low one first. Each half is
// copied on its own: one 16-byte copy into an array makes GCC for i686 pass
// every word through the stack, which cost more than the arithmetic in
// Int128Add and Int128Compare.
template <class T>
inline T Load(const void* record) {
  const unsigned char* bytes = static_cast<const unsigned char*>(record);
  uint64_t low, high;
  memcpy(&low, bytes, sizeof low);
  memcpy(&high, bytes + sizeof low, sizeof high);
  return T(LittleEndian64(high), LittleEndian64(low));
}

template <class T>
inline void Store(T value, void* record) {
  unsigned char* bytes = static_cast<unsigned char*>(record);
  const uint64_t low = LittleEndian64(value.low());
  const uint64_t high = LittleEndian64(value.high());
  memcpy(bytes, &low, sizeof low);
  memcpy(bytes + sizeof low, &high, sizeof high);
}

template <class T>
constexpr T MinValue() {
  return T(uint64_t{1} << 63, 0);
}

template <class T>
constexpr bool IsNegative(T x) {
  return (x.high() >> 63) != 0;
}

template <class T>
constexpr bool UnsignedLess(T a, T b) {
  return a.high() < b.high() || (a.high() == b.high() && a.low() < b.low());
}

// -1, 0 or 1 in signed order.
template <class T>
constexpr int Compare(T a, T b) {
  const int64_t ah = static_cast<int64_t>(a.high());
  const int64_t bh = static_cast<int64_t>(b.high());
  if (ah != bh) return ah < bh ? -1 : 1;
  if (a.low() != b.low()) return a.low() < b.low() ? -1 : 1;
  return 0;
}

// *sum := a + b wrapped; true on signed overflow (equal signs in, the other
// sign out).
template <class T>
constexpr bool AddOverflows(T a, T b, T* sum) {
  *sum = a + b;
  return ((~(a.high() ^ b.high()) & (a.high() ^ sum->high())) >> 63) != 0;
}

// Truncating signed division; divisor != 0. The remainder is zero or has
// the dividend's sign. The minimum divided by -1 wraps to the minimum.
template <class T>
inline void DivMod(T dividend, T divisor, T* quotient, T* remainder) {
  const bool dividend_negative = IsNegative(dividend);
  const bool divisor_negative = IsNegative(divisor);
  T q, r;
  T::UnsignedDivMod(dividend_negative ? -dividend : dividend,
                    divisor_negative ? -divisor : divisor, &q, &r);
  *quotient = dividend_negative != divisor_negative ? -q : q;
  *remainder = dividend_negative ? -r : r;
}

}  // namespace numvale::integer

#endif  // NUMVALE_SRC_INTEGER_INT128_H_
