// Integer text for the Int128 exports: Parse reads it, Format writes it,
// over either value type of int128.h.
#ifndef NUMVALE_SRC_INTEGER_INT128_TEXT_H_
#define NUMVALE_SRC_INTEGER_INT128_TEXT_H_

#include <assert.h>
#include <stdint.h>
#include <string.h>

#include "integer/int128.h"
#include "wide/digits.h"
#include "wide/division.h"
#include "wide/uint128.h"

namespace numvale::integer {

constexpr uint64_t kTenTo19 = 10000000000000000000u;
constexpr uint32_t kTenTo8 = 100000000u;

// floor((2^128 - 1) / 10^19) - 2^64, for the division below.
constexpr uint64_t kTenTo19Reciprocal = 0xD83C94FB6D2AC34Au;

// (high:low) / 10^19 for high < 10^19: returns the quotient. A 2-by-1
// division by a precomputed reciprocal (Möller and Granlund, "Improved
// division by invariant integers", 2011, algorithm 4; 10^19 already has its
// top bit set, so no normalization): two multiplications and at most two
// corrections, where a 128-bit division would call a library routine.
inline uint64_t DivideByTenTo19(uint64_t high, uint64_t low,
                                uint64_t* remainder) {
  assert(high < kTenTo19);
  // The estimate q1:q0 = high * reciprocal + (high + 1):low, whose top half
  // is the quotient, or one more than it.
  const wide::U128 product = wide::MulWide(kTenTo19Reciprocal, high);
  uint64_t q0 = product.lo + low;
  uint64_t q1 = product.hi + high + 1 + (q0 < low ? 1 : 0);
  // The remainder it leaves, modulo 2^64.
  uint64_t r = low - q1 * kTenTo19;
  // One too large when that wrapped past the estimate's low half.
  if (r > q0) {
    --q1;
    r += kTenTo19;
  }
  // One too small (rare).
  if (r >= kTenTo19) {
    ++q1;
    r -= kTenTo19;
  }
  *remainder = r;
  return q1;
}

// Writes x without leading zeros ending just before end.
inline char* WriteUnpadded(uint64_t x, char* end) {
  // Eight digits at a time until the rest is 32-bit arithmetic.
  while (x >= kTenTo8) {
    uint32_t eight;
    x = wide::DivSmall(x, kTenTo8, &eight);
    end = wide::WriteDigitsBefore(eight, 8, end);
  }
  // Then two at a time: counting the digits first would take a division
  // per digit before the first is written.
  uint32_t rest = static_cast<uint32_t>(x);
  for (; rest >= 100; rest /= 100) end = wide::WriteDigitsBefore(rest, 2, end);
  return wide::WriteDigitsBefore(rest, rest >= 10 ? 2 : 1, end);
}

// Writes exactly 19 digits of x < 10^19 ending just before end.
inline char* WriteNineteen(uint64_t x, char* end) {
  uint32_t eight;
  x = wide::DivSmall(x, kTenTo8, &eight);
  end = wide::WriteDigitsBefore(eight, 8, end);
  x = wide::DivSmall(x, kTenTo8, &eight);
  end = wide::WriteDigitsBefore(eight, 8, end);
  return wide::WriteDigitsBefore(static_cast<uint32_t>(x), 3, end);  // < 1000
}

constexpr bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

inline const char* SkipSpace(const char* p) {
  while (IsSpace(*p)) ++p;
  return p;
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
    const uint64_t rest = DivideByTenTo19(high, low, &chunk0);
    p = WriteNineteen(chunk0, p);
    // rest <= 2^127 / 10^19 < 2 * 10^19: its 20th digit is 0 or 1.
    if (rest < kTenTo19) {
      p = WriteUnpadded(rest, p);
    } else {
      p = WriteNineteen(rest - kTenTo19, p);
      *--p = '1';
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
  if (!wide::IsDigit(*p)) {
    *value = T();
    return false;
  }
  while (*p == '0') ++p;

  // Digits past the 40th never count: by then the number has reached 2^128.
  // Four at a time keeps the loop overhead down; && never reads past a
  // non-digit, so the scan stays inside the text.
  int length = 0;
  while (length < 36 && wide::IsDigit(p[length]) &&
         wide::IsDigit(p[length + 1]) && wide::IsDigit(p[length + 2]) &&
         wide::IsDigit(p[length + 3])) {
    length += 4;
  }
  while (length < 40 && wide::IsDigit(p[length])) ++length;
  T magnitude;
  if (length <= 19) {
    magnitude = T(0, wide::DigitsValue(p, length));
  } else {
    // The first 38 digits stay below 10^38 < 2^128: two 19-digit chunks.
    // A head of 19 digits (every value of 38 digits or more: most of the
    // range) is read with a constant count: straight code, no branches.
    const int head = length <= 38 ? length - 19 : 19;
    const uint64_t low_chunk = wide::DigitsValue(p + head, 19);
    const uint64_t high_chunk =
        head == 19 ? wide::DigitsValue(p, 19) : wide::DigitsValue(p, head);
    const wide::U128 scaled = wide::MulWide(high_chunk, kTenTo19);
    const uint64_t low = scaled.lo + low_chunk;
    magnitude = T(scaled.hi + (low < low_chunk ? 1 : 0), low);
    // The 39th digit may reach 2^128; a 40th always does (the number is
    // then at least 10^39).
    for (int i = 38; i < length; ++i) {
      const wide::U128 low_times_ten = wide::MulWide(magnitude.low(), 10);
      const uint64_t new_low =
          low_times_ten.lo + static_cast<uint64_t>(p[i] - '0');
      const uint64_t carry =
          low_times_ten.hi + (new_low < low_times_ten.lo ? 1 : 0);
      const wide::U128 high_times_ten = wide::MulWide(magnitude.high(), 10);
      const uint64_t new_high = high_times_ten.lo + carry;
      const bool overflow =
          high_times_ten.hi != 0 || new_high < high_times_ten.lo;
      magnitude = T(new_high, new_low);
      if (overflow) {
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
