// Integer text for the Int128 exports: Parse reads it, Format writes it,
// over either value type of int128.h.
#ifndef NUMVALE_SRC_INTEGER_INT128_TEXT_H_
#define NUMVALE_SRC_INTEGER_INT128_TEXT_H_

#include <assert.h>
#include <stdint.h>
#include <string.h>

#include "integer/int128.h"

namespace numvale::integer {

constexpr uint64_t kTenTo19 = 10000000000000000000u;
constexpr uint64_t kTenTo8 = 100000000u;

// floor((2^128 - 1) / 10^19) - 2^64, for the division below.
constexpr uint64_t kTenTo19Reciprocal = 0xD83C94FB6D2AC34Au;

// (high:low) / 10^19 for high < 10^19: returns the quotient. This is the
// two-by-one division by a precomputed reciprocal (10^19 already has its top
// bit set); it needs only a multiplication, where a 128-bit divide would
// call a slow library routine.
template <class T>
constexpr uint64_t DivideByTenTo19(uint64_t high, uint64_t low,
                                   uint64_t* remainder) {
  assert(high < kTenTo19);
  /* D1: estimate the quotient from the reciprocal */
  // q1:q0 = high * reciprocal + (high + 1):low, whose top half is the
  // quotient or one more than it.
  uint64_t q1 = 0;
  uint64_t q0 = T::MulWide(kTenTo19Reciprocal, high, &q1);
  const uint64_t add_low = q0 + low;
  q1 += high + 1 + (add_low < q0 ? 1 : 0);
  q0 = add_low;
  /* D2: multiply and subtract, modulo 2^64 */
  uint64_t r = low - q1 * kTenTo19;
  /* D3: add back when the estimate was one too large */
  if (r > q0) {
    --q1;
    r += kTenTo19;
  }
  /* D4: correct a remainder still at least the divisor (rare) */
  if (r >= kTenTo19) {
    ++q1;
    r -= kTenTo19;
  }
  assert(r < kTenTo19);
  *remainder = r;
  return q1;
}

inline constexpr char kDigitPairs[201] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536"
    "37383940414243444546474849505152535455565758596061626364656667686970717273"
    "7475767778798081828384858687888990919293949596979899";

// Writes exactly 2 * pairs digits of x (x < 100^pairs) ending just before
// end; returns the new start.
inline char* WritePairs(uint32_t x, int pairs, char* end) {
  for (int i = 0; i < pairs; ++i) {
    end -= 2;
    memcpy(end, kDigitPairs + 2 * (x % 100), 2);
    x /= 100;
  }
  return end;
}

// Writes x without leading zeros ending just before end.
inline char* WriteUnpadded(uint64_t x, char* end) {
  // Peel off eight digits at a time so the rest is 32-bit arithmetic, which
  // stays cheap on 32-bit targets.
  while (x >= kTenTo8) {
    end = WritePairs(static_cast<uint32_t>(x % kTenTo8), 4, end);
    x /= kTenTo8;
  }
  uint32_t y = static_cast<uint32_t>(x);
  while (y >= 100) {
    end = WritePairs(y % 100, 1, end);
    y /= 100;
  }
  if (y >= 10) return WritePairs(y, 1, end);
  *--end = static_cast<char>('0' + y);
  return end;
}

// Writes exactly 19 digits of x < 10^19 ending just before end.
inline char* WriteNineteen(uint64_t x, char* end) {
  end = WritePairs(static_cast<uint32_t>(x % kTenTo8), 4, end);
  x /= kTenTo8;
  end = WritePairs(static_cast<uint32_t>(x % kTenTo8), 4, end);
  const uint32_t top = static_cast<uint32_t>(x / kTenTo8);  // < 1000
  end = WritePairs(top % 100, 1, end);
  *--end = static_cast<char>('0' + top / 100);
  return end;
}

constexpr bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

constexpr bool IsDigit(char c) {
  return static_cast<unsigned char>(c) - unsigned{'0'} < 10;
}

constexpr uint64_t DigitOf(char c) {
  return static_cast<unsigned char>(c) - uint64_t{'0'};
}

inline const char* SkipSpace(const char* p) {
  while (IsSpace(*p)) ++p;
  return p;
}

// The value of the 8 digits at p (known to be digits, so the read stays
// inside the text), combining pairs, then quads, then halves in parallel.
inline uint64_t EightDigits(const char* p) {
  uint64_t x;
  memcpy(&x, p, 8);
  x = LittleEndian64(x);  // p[0] is the least significant byte
  x -= 0x3030303030303030u;
  x = (x * 10 + (x >> 8)) & 0x00FF00FF00FF00FFu;
  x = (x * 100 + (x >> 16)) & 0x0000FFFF0000FFFFu;
  return (x * 10000 + (x >> 32)) & 0xFFFFFFFFu;
}

// The value of the n <= 19 digits at p.
inline uint64_t Digits(const char* p, int n) {
  uint64_t x = 0;
  for (; n >= 8; n -= 8, p += 8) x = x * 100000000 + EightDigits(p);
  for (; n > 0; --n, ++p) x = x * 10 + DigitOf(*p);
  return x;
}

// The longest text Format writes: '-' and 39 digits.
constexpr int kMaxTextLength = 40;

// Writes '-' for a negative value, then the digits of its magnitude, into
// text (kMaxTextLength bytes, no terminator); returns the count. Only the
// returned count of bytes is written.
template <class T>
inline int Format(T value, char* text) {
  char buffer[kMaxTextLength];
  char* const end = buffer + kMaxTextLength;
  char* p = end;
  const bool negative = IsNegative(value);
  const T magnitude = negative ? -value : value;
  const uint64_t high = magnitude.high();
  const uint64_t low = magnitude.low();
  if (high == 0) {
    p = WriteUnpadded(low, p);
  } else {
    // Split into base-10^19 chunks. The magnitude is at most 2^127, so
    // high < 10^19 and the quotient by 10^19 fits 64 bits.
    uint64_t chunk0 = 0;
    const uint64_t rest = DivideByTenTo19<T>(high, low, &chunk0);
    p = WriteNineteen(chunk0, p);
    if (rest < kTenTo19) {
      p = WriteUnpadded(rest, p);
    } else {
      p = WriteNineteen(rest % kTenTo19, p);
      p = WriteUnpadded(rest / kTenTo19, p);
    }
  }
  if (negative) *--p = '-';
  const int count = static_cast<int>(end - p);
  memcpy(text, p, static_cast<size_t>(count));
  return count;
}

// Reads integer text: white space, an optional sign, white space, then the
// longest run of digits. Returns true when there were digits and their
// value fits the range. *value always receives a value: 0 without digits;
// out of range, the low 128 bits of the digits (up to the first one at which
// the number reaches 2^128) with no sign applied.
template <class T>
inline bool Parse(const char* text, T* value) {
  const char* p = SkipSpace(text);
  bool negative = false;
  if (*p == '-' || *p == '+') {
    negative = *p == '-';
    p = SkipSpace(p + 1);
  }
  if (!IsDigit(*p)) {
    *value = T();
    return false;
  }
  while (*p == '0') ++p;

  // Digits past the 40th never count: by then the number has reached 2^128.
  // Four at a time keeps the loop overhead down; && never reads past a
  // non-digit, so the scan stays inside the text.
  int length = 0;
  while (length < 36 && IsDigit(p[length]) && IsDigit(p[length + 1]) &&
         IsDigit(p[length + 2]) && IsDigit(p[length + 3])) {
    length += 4;
  }
  while (length < 40 && IsDigit(p[length])) ++length;
  T magnitude;
  if (length <= 19) {
    magnitude = T(0, Digits(p, length));
  } else {
    // The first 38 digits stay below 10^38 < 2^128: two 19-digit chunks.
    const int head = length <= 38 ? length - 19 : 19;
    const uint64_t low_chunk = Digits(p + head, 19);
    uint64_t high = 0;
    const uint64_t low =
        T::MulWide(Digits(p, head), kTenTo19, &high) + low_chunk;
    magnitude = T(high + (low < low_chunk ? 1 : 0), low);
    // The 39th digit may reach 2^128; a 40th always does (the number is
    // then at least 10^39).
    for (int i = 38; i < length; ++i) {
      uint64_t carry = 0;
      const uint64_t times_ten = T::MulWide(magnitude.low(), 10, &carry);
      const uint64_t new_low = times_ten + DigitOf(p[i]);
      carry += new_low < times_ten ? 1 : 0;
      uint64_t overflow = 0;
      const uint64_t high_times_ten =
          T::MulWide(magnitude.high(), 10, &overflow);
      const uint64_t new_high = high_times_ten + carry;
      if (new_high < high_times_ten) overflow = 1;
      magnitude = T(new_high, new_low);
      if (overflow != 0) {
        *value = magnitude;
        return false;
      }
    }
  }

  const T min = MinValue<T>();
  const bool in_range =
      negative ? !UnsignedLess(min, magnitude) : UnsignedLess(magnitude, min);
  *value = in_range && negative ? -magnitude : magnitude;
  return in_range;
}

}  // namespace numvale::integer

#endif  // NUMVALE_SRC_INTEGER_INT128_TEXT_H_
