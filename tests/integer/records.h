// Helpers shared by the Int128 tests: build records from halves or text and
// compare them byte for byte.
#ifndef NUMVALE_TESTS_INTEGER_RECORDS_H_
#define NUMVALE_TESTS_INTEGER_RECORDS_H_

#include <stdint.h>

#include <cstring>
#include <ostream>
#include <string>

#include "gtest/gtest.h"
#include "numvale.h"

namespace numvale::integer::testing {

// The record of high * 2^64 + low, laid out byte by byte (least significant
// byte first) so the layout does not depend on the library's own copy.
inline Int128 Record(uint64_t high, uint64_t low) {
  Int128 r;
  for (int i = 0; i < 8; ++i) {
    r.bytes[i] = static_cast<uint8_t>(low >> (8 * i));
    r.bytes[8 + i] = static_cast<uint8_t>(high >> (8 * i));
  }
  return r;
}

inline uint64_t High(const Int128& r) {
  uint64_t x = 0;
  for (int i = 15; i >= 8; --i) x = (x << 8) | r.bytes[i];
  return x;
}

inline uint64_t Low(const Int128& r) {
  uint64_t x = 0;
  for (int i = 7; i >= 0; --i) x = (x << 8) | r.bytes[i];
  return x;
}

constexpr uint64_t kAllOnes = ~uint64_t{0};
constexpr uint64_t kSignBit = uint64_t{1} << 63;

// Reads text that must hold an in-range value.
inline Int128 Parse(const char* text) {
  Int128 r;
  std::memset(&r, 0xA5, sizeof r);
  EXPECT_EQ(Int128FromString(&r, text), 0) << text;
  return r;
}

inline std::string Text(const Int128& r) {
  char buffer[NUMVALE_INT128_TEXT_MAX];
  const int32_t n = Int128ToString(&r, buffer);
  return std::string(buffer, static_cast<size_t>(n));
}

}  // namespace numvale::integer::testing

inline bool operator==(const Int128& a, const Int128& b) {
  return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0;
}

inline std::ostream& operator<<(std::ostream& os, const Int128& r) {
  static const char kHex[] = "0123456789abcdef";
  os << "0x";
  for (int i = 15; i >= 0; --i) {
    os << kHex[r.bytes[i] >> 4] << kHex[r.bytes[i] & 15];
  }
  return os;
}

#endif  // NUMVALE_TESTS_INTEGER_RECORDS_H_
