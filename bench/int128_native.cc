/*
 * Implements the record operations on the compiler's __int128. Records are copied into native
 * integers, computed on and copied back, with unsigned arithmetic wherever a magnitude may reach
 * 2^127. A return of 1 from reading, adding or dividing reports bad text, overflow or a zero
 * divisor.
 */
#include <cstring>

#include "int128_peers.h"

namespace {

__extension__ typedef __int128 Native;
__extension__ typedef unsigned __int128 NativeUnsigned;

Int128 Record(Native value) {
  Int128 record;
  std::memcpy(&record, &value, sizeof record);
  return record;
}

Native FromRecord(const Int128* record) {
  Native value;
  std::memcpy(&value, record, sizeof value);
  return value;
}

}  // namespace

extern "C" {

// The reading rules of Int128FromString, one digit at a time; only a 39th
// digit can take the value to 2^128, so only from there on is it checked.
int32_t NativeInt128FromString(Int128* result, const char* text) {
  auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
  };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const char* p = text;
  while (space(*p)) ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') {
    ++p;
    while (space(*p)) ++p;
  }
  // At least one digit must follow the optional sign and spaces; otherwise the result is zero and
  // the call fails. Text after the last digit is ignored, so "12x" reads as 12.
  if (!digit(*p)) {
    *result = Record(0);
    return 1;
  }
  while (*p == '0') ++p;
  NativeUnsigned value = 0;
  int count = 0;
  for (; digit(*p) && count < 38; ++p, ++count) {
    value = value * 10 + static_cast<unsigned>(*p - '0');
  }
  for (; digit(*p); ++p) {
    const unsigned d = static_cast<unsigned>(*p - '0');
    // Rearranged from value * 10 + d > 2^128 - 1, so that the test itself cannot wrap.
    if (value > (~NativeUnsigned{0} - d) / 10) {
      *result = Record(static_cast<Native>(value * 10 + d));
      return 1;
    }
    value = value * 10 + d;
  }
  // A magnitude of exactly 2^127 is valid only with a minus sign; negating it as unsigned gives
  // the same bits, which are the minimum's.
  const NativeUnsigned min = NativeUnsigned{1} << 127;
  const bool in_range = negative ? value <= min : value < min;
  *result = Record(static_cast<Native>(in_range && negative ? -value : value));
  return in_range ? 0 : 1;
}

// The magnitude in chunks of 19 digits by native division, each chunk's
// digits by 64-bit division, last first.
int32_t NativeInt128ToString(const Int128* record, char* text) {
  constexpr uint64_t kChunk = 10000000000000000000u;  // 10^19
  const Native value = FromRecord(record);
  // Negated as unsigned, since the minimum has no positive signed counterpart.
  NativeUnsigned magnitude = value < 0 ? -static_cast<NativeUnsigned>(value)
                                       : static_cast<NativeUnsigned>(value);
  char buffer[NUMVALE_INT128_TEXT_MAX];
  char* p = buffer + sizeof buffer;
  while (magnitude >= kChunk) {
    uint64_t chunk = static_cast<uint64_t>(magnitude % kChunk);
    magnitude /= kChunk;
    // All 19 digits are written, zeros included, because higher digits still follow: 10^19 + 5
    // gives eighteen zeros and a 5 here, then the 1 below.
    for (int i = 0; i < 19; ++i, chunk /= 10) {
      *--p = static_cast<char>('0' + chunk % 10);
    }
  }
  uint64_t rest = static_cast<uint64_t>(magnitude);
  // Runs at least once, so that zero is written as "0".
  do {
    *--p = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (value < 0) *--p = '-';
  const int32_t length = static_cast<int32_t>(buffer + sizeof buffer - p);
  std::memcpy(text, p, static_cast<size_t>(length));
  return length;
}

int32_t NativeInt128Add(const Int128* a, Int128* b) {
  Native sum;
  const bool overflow =
      __builtin_add_overflow(FromRecord(a), FromRecord(b), &sum);
  *b = Record(sum);
  return overflow ? 1 : 0;
}

int32_t NativeInt128Div(Int128* dividend, const Int128* divisor,
                        Int128* remainder) {
  const Native n = FromRecord(dividend), d = FromRecord(divisor);
  if (d == 0) return 1;
  const Native min = static_cast<Native>(NativeUnsigned{1} << 127);
  // The quotient 2^127 does not fit and the native division would be undefined, so the wrapped
  // quotient and a zero remainder are stored.
  if (n == min && d == -1) {
    *dividend = Record(min);
    *remainder = Record(0);
    return 1;
  }
  *dividend = Record(n / d);
  *remainder = Record(n % d);
  return 0;
}

int32_t NativeInt128Compare(const Int128* a, const Int128* b) {
  const Native x = FromRecord(a), y = FromRecord(b);
  return (x > y) - (x < y);
}

}  // extern "C"
