// Decimal digits of binary numbers: reading digit characters, writing them
// two at a time, and the powers of ten below 2^128.
#ifndef NUMVALE_SRC_WIDE_DIGITS_H_
#define NUMVALE_SRC_WIDE_DIGITS_H_

#include <stdint.h>
#include <string.h>

#include "byte_order.h"
#include "wide/uint128.h"

namespace numvale::wide {

// ---- Reading --------------------------------------------------------------

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of eight digit characters at p, the first the most significant,
// combining pairs, then fours, then the halves, each step on all lanes at
// once: in one 64-bit word on 64-bit targets, in two 32-bit ones elsewhere.
inline uint32_t EightDigits(const char* p) {
  if constexpr (UINTPTR_MAX > 0xFFFFFFFFu) {
    uint64_t x;
    memcpy(&x, p, 8);
    x = LittleEndian64(x);  // p[0] is the least significant byte
    x -= 0x3030303030303030u;
    x = (x * 10 + (x >> 8)) & 0x00FF00FF00FF00FFu;
    x = (x * 100 + (x >> 16)) & 0x0000FFFF0000FFFFu;
    return static_cast<uint32_t>((x * 10000 + (x >> 32)) & 0xFFFFFFFFu);
  } else {
    const auto four = [](const char* q) {
      uint32_t x;
      memcpy(&x, q, 4);
      x = LittleEndian32(x);
      x -= 0x30303030u;
      x = (x * 10 + (x >> 8)) & 0x00FF00FFu;
      return (x * 100 + (x >> 16)) & 0x0000FFFFu;
    };
    return four(p) * 10000 + four(p + 4);
  }
}

// The value of the n <= 9 digit characters at p, in 32 bits, one by one:
// for digits just stored a byte at a time, as a copied text's are, an
// eight-byte load would wait for the stores to retire.
inline uint32_t NineDigitsValue(const char* p, int n) {
  uint32_t x = 0;
  for (; n > 0; --n, ++p) x = x * 10 + static_cast<uint32_t>(*p - '0');
  return x;
}

// The value of the n <= 19 digit characters at p: those before a multiple
// of eight one by one, then eight at a time.
inline uint64_t DigitsValue(const char* p, int n) {
  const int head = n % 8;
  uint64_t x = NineDigitsValue(p, head);
  for (p += head, n -= head; n > 0; n -= 8, p += 8) {
    x = x * 100000000 + EightDigits(p);
  }
  return x;
}

// ---- Writing --------------------------------------------------------------

inline constexpr char kDigitPairs[201] =
    "00010203040506070809101112131415161718192021222324"
    "25262728293031323334353637383940414243444546474849"
    "50515253545556575859606162636465666768697071727374"
    "75767778798081828384858687888990919293949596979899";

// Writes the last `width` digits of x (leading zeros included) just before
// end, two at a time; returns where they start.
inline char* WriteDigitsBefore(uint32_t x, int width, char* end) {
  for (; width >= 2; width -= 2) {
    end -= 2;
    memcpy(end, kDigitPairs + 2 * (x % 100), 2);
    x /= 100;
  }
  if (width == 1) *--end = static_cast<char>('0' + x % 10);
  return end;
}

// ---- Powers of ten --------------------------------------------------------

struct PowersOfTen {
  U128 value[39];  // 10^0 .. 10^38
};

constexpr PowersOfTen MakePowersOfTen() {
  PowersOfTen powers{};
  U128 power{1, 0};
  for (U128& entry : powers.value) {
    entry = power;
    power = MulLow(power, U128{10, 0});
  }
  return powers;
}

inline constexpr PowersOfTen kPowersOfTen = MakePowersOfTen();

inline U128 Pow10(int n) { return kPowersOfTen.value[n]; }

// The number of decimal digits of a (1 for 0), a < 10^38.
inline int DigitCount(U128 a) {
  const int estimate = (BitLength(a) * 1233) >> 12;  // log10(2) ~ 1233/4096
  return estimate + (a < Pow10(estimate) ? 0 : 1) + (IsZero(a) ? 1 : 0);
}

}  // namespace numvale::wide

#endif  // NUMVALE_SRC_WIDE_DIGITS_H_
