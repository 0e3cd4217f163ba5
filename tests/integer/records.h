// Helpers shared by the Int128 tests: records from halves or text, compared
// byte for byte and printed by support.h's Hex.
#ifndef NUMVALE_TESTS_INTEGER_RECORDS_H_
#define NUMVALE_TESTS_INTEGER_RECORDS_H_

#include <stdint.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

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

// Values with 1 to 4 significant 32-bit words, both signs, and the edges of
// each word size: 2^k and 2^k - 1 for every k, their negations, and a few
// patterns filling every word.
inline std::vector<Int128> RoundTripValues() {
  std::vector<Int128> values;
  const auto add_with_negation = [&values](uint64_t high, uint64_t low) {
    values.push_back(Record(high, low));
    values.push_back(Record(~high + (low == 0 ? 1 : 0), ~low + 1));
  };
  for (int bit = 0; bit < 128; ++bit) {
    const uint64_t high = bit >= 64 ? uint64_t{1} << (bit - 64) : 0;
    const uint64_t low = bit < 64 ? uint64_t{1} << bit : 0;
    add_with_negation(high, low);
    add_with_negation(high - (low == 0 ? 1 : 0), low - 1);
  }
  const uint64_t kPatterns[] = {0x0123456789abcdef, 0xfedcba9876543210,
                                0x00000000deadbeef, 0x8000000000000001};
  for (uint64_t a : kPatterns) {
    for (uint64_t b : kPatterns) add_with_negation(a, b);
  }
  return values;
}

}  // namespace numvale::test

inline bool operator==(const Int128& a, const Int128& b) {
  return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0;
}

inline std::ostream& operator<<(std::ostream& os, const Int128& r) {
  return os << numvale::test::Hex(r);
}

#endif  // NUMVALE_TESTS_INTEGER_RECORDS_H_
