// Helpers shared by the Int128 tests: records from halves or text, compared
// byte for byte and printed by support.h's Hex.
#ifndef NUMVALE_TESTS_INTEGER_RECORDS_H_
#define NUMVALE_TESTS_INTEGER_RECORDS_H_

#include <stdint.h>

#include <cstring>
#include <ostream>
#include <string>

#include "gtest/gtest.h"
#include "numvale.h"
#include "support.h"

namespace numvale::test {

// The record of high * 2^64 + low.
inline Int128 Record(uint64_t high, uint64_t low) {
  return FromHalves<Int128>(high, low);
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
inline Int128 ReadInRange(const char* text) {
  Int128 r;
  std::memset(&r, 0xA5, sizeof r);
  EXPECT_EQ(Int128FromString(&r, text), 0) << text;
  return r;
}

}  // namespace numvale::test

inline bool operator==(const Int128& a, const Int128& b) {
  return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0;
}

inline std::ostream& operator<<(std::ostream& os, const Int128& r) {
  return os << numvale::test::Hex(r);
}

#endif  // NUMVALE_TESTS_INTEGER_RECORDS_H_
