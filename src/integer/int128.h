// 128-bit two's-complement values for the Int128 exports.
//
// A value is a 128-bit pattern read as a signed integer in two's
// complement, -2^127 .. 2^127 - 1: it is built from and read back as its
// two 64-bit halves, high() and low() (the record's bytes 8 .. 15 and
// 0 .. 7), and supports only what the exports need: wrapping addition and
// negation, equality, and unsigned quotient and remainder of the bit
// patterns (UnsignedDivMod, by wide/division.h), from which the templates
// below make the signed order (Compare), checked addition (AddOverflows)
// and truncating division (DivMod); Parse and Format are in
// int128_text.h. Two types share that interface: PortableInt128 on the
// binary arithmetic's 128-bit value (the only one on 32-bit targets) and
// NativeInt128 on unsigned __int128 where the compiler has it, whose
// addition and comparison are a few instructions; `Value` names the one
// the exports use. Nothing here touches the heap or writable global state.
#ifndef NUMVALE_SRC_INTEGER_INT128_H_
#define NUMVALE_SRC_INTEGER_INT128_H_

#include <stdint.h>
#include <string.h>

#include "byte_order.h"
#include "wide/division.h"
#include "wide/uint128.h"

namespace numvale::integer {

// ---- PortableInt128 ------------------------------------------------------

class PortableInt128 {
 public:
  constexpr PortableInt128() = default;
  constexpr PortableInt128(uint64_t high, uint64_t low) : bits_{low, high} {}

  constexpr uint64_t high() const { return bits_.hi; }
  constexpr uint64_t low() const { return bits_.lo; }

  friend constexpr PortableInt128 operator+(PortableInt128 a,
                                            PortableInt128 b) {
    return PortableInt128(wide::Add(a.bits_, b.bits_));
  }
  friend constexpr PortableInt128 operator-(PortableInt128 a) {
    return PortableInt128(wide::Sub(wide::U128{0, 0}, a.bits_));
  }
  friend constexpr bool operator==(PortableInt128 a, PortableInt128 b) {
    return a.bits_ == b.bits_;
  }

  // Unsigned quotient and remainder of the bit patterns, divisor != 0,
  // handed to finish(quotient, remainder), whose result is returned (see
  // wide::DivMod).
  template <typename Finish>
  static auto UnsignedDivMod(PortableInt128 dividend, PortableInt128 divisor,
                             Finish finish) {
    return wide::DivMod(dividend.bits_, divisor.bits_,
                        [finish](wide::U128 quotient, wide::U128 remainder) {
                          return finish(PortableInt128(quotient),
                                        PortableInt128(remainder));
                        });
  }

 private:
  explicit constexpr PortableInt128(wide::U128 bits) : bits_(bits) {}

  wide::U128 bits_ = {0, 0};
};

// ---- NativeInt128 ----------------------------------------------------------

#if defined(__SIZEOF_INT128__)
#define NUMVALE_HAVE_NATIVE_INT128 1

using NativeUint128 = wide::NativeU128;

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

  // The division of wide/division.h, not the compiler's: its library
  // routine takes a call, and under the Windows calling convention its
  // 128-bit arguments and result pass through memory.
  template <typename Finish>
  static auto UnsignedDivMod(NativeInt128 dividend, NativeInt128 divisor,
                             Finish finish) {
    return wide::DivMod(
        dividend.bits_, divisor.bits_,
        [finish](NativeUint128 quotient, NativeUint128 remainder) {
          return finish(FromBits(quotient), FromBits(remainder));
        });
  }

 private:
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
// The quotient and remainder go to finish(quotient, remainder), whose
// result is returned, or below to *quotient and *remainder.
template <class T, class Finish>
inline auto DivMod(T dividend, T divisor, Finish finish) {
  // The continuation keeps of each operand the top register-wide word,
  // whose top bit is its sign: not a bool, as the continuation may be
  // copied out of line (wide::DivMod) a word at a time, and a word loaded
  // from a bool's byte store waits for that store to complete; not the
  // whole high half, which takes two registers on 32-bit targets.
  constexpr int kShift = 64 - 8 * static_cast<int>(sizeof(uintptr_t));
  const uintptr_t dividend_top =
      static_cast<uintptr_t>(dividend.high() >> kShift);
  const uintptr_t divisor_top =
      static_cast<uintptr_t>(divisor.high() >> kShift);
  return T::UnsignedDivMod(
      IsNegative(dividend) ? -dividend : dividend,
      IsNegative(divisor) ? -divisor : divisor,
      [finish, dividend_top, divisor_top](T q, T r) {
        constexpr uintptr_t kSign = ~(UINTPTR_MAX >> 1);
        return finish(((dividend_top ^ divisor_top) & kSign) != 0 ? -q : q,
                      (dividend_top & kSign) != 0 ? -r : r);
      });
}

template <class T>
inline void DivMod(T dividend, T divisor, T* quotient, T* remainder) {
  DivMod(dividend, divisor, [quotient, remainder](T q, T r) {
    *quotient = q;
    *remainder = r;
  });
}

}  // namespace numvale::integer

#endif  // NUMVALE_SRC_INTEGER_INT128_H_
