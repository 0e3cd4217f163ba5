// Unsigned 128-bit values on two 64-bit words, and the full product of two
// 64-bit words: the binary arithmetic beneath both the decimal coefficients
// and the Int128 exports. Nothing here knows about decimal records or
// decNumber; nothing divides (see division.h).
#ifndef NUMVALE_SRC_WIDE_UINT128_H_
#define NUMVALE_SRC_WIDE_UINT128_H_

#include <stdint.h>

namespace numvale::wide {

struct U128 {
  uint64_t lo, hi;
};

#ifdef __SIZEOF_INT128__
// The compiler's 128-bit type, where it has one.
__extension__ typedef unsigned __int128 NativeU128;
#endif

constexpr bool operator<(U128 a, U128 b) {
  return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo;
}
constexpr bool operator==(U128 a, U128 b) {
  return a.hi == b.hi && a.lo == b.lo;
}
constexpr bool IsZero(U128 a) { return (a.lo | a.hi) == 0; }

// a + b and a - b modulo 2^128.
constexpr U128 Add(U128 a, U128 b) {
  const uint64_t lo = a.lo + b.lo;
  return {lo, a.hi + b.hi + (lo < a.lo ? 1u : 0u)};
}

constexpr U128 Sub(U128 a, U128 b) {
  return {a.lo - b.lo, a.hi - b.hi - (a.lo < b.lo ? 1u : 0u)};
}

// The full 128-bit product: one instruction where the compiler has a
// 128-bit type, else four 32-by-32-bit products.
constexpr U128 MulWide(uint64_t a, uint64_t b) {
#ifdef __SIZEOF_INT128__
  const NativeU128 p = static_cast<NativeU128>(a) * b;
  return {static_cast<uint64_t>(p), static_cast<uint64_t>(p >> 64)};
#else
  const uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32;
  const uint64_t b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const uint64_t middle =
      (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  return {(middle << 32) | (p00 & 0xFFFFFFFFu),
          p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32)};
#endif
}

// The low 128 bits of a * b.
constexpr U128 MulLow(U128 a, U128 b) {
  U128 p = MulWide(a.lo, b.lo);
  p.hi += a.lo * b.hi + a.hi * b.lo;
  return p;
}

// The number of significant bits (0 for 0).
constexpr int BitLength(U128 a) {
  if (a.hi != 0) return 128 - __builtin_clzll(a.hi);
  return a.lo != 0 ? 64 - __builtin_clzll(a.lo) : 0;
}

}  // namespace numvale::wide

#endif  // NUMVALE_SRC_WIDE_UINT128_H_
