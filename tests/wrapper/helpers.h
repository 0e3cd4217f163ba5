// Helpers shared by the tests of numvale.hpp: the wrapper's values from
// text, the expected outcome of each comparison, and readable names for the
// orderings. What the C exports give is taken through support.h.
#ifndef NUMVALE_TESTS_WRAPPER_HELPERS_H_
#define NUMVALE_TESTS_WRAPPER_HELPERS_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "numvale.hpp"
#include "support.h"

namespace numvale {

// gtest prints an Ordering by name.
inline void PrintTo(Ordering order, std::ostream* out) {
  static const char* const kNames[] = {"less", "equal", "greater", "unordered"};
  *out << kNames[static_cast<int>(order)];
}

}  // namespace numvale

namespace numvale::test {

inline decimal128 Decimal(const char* text) {
  return decimal128::from_string(text).value;
}

inline int128 Integer(const char* text) {
  return int128::from_string(text).value;
}

// What a C comparison returns for an ordering: 0 also for unordered.
constexpr int32_t CompareResult(Ordering order) {
  return order == Ordering::less ? -1 : order == Ordering::greater ? 1 : 0;
}

// The six operators as IEEE orders two values: with a NaN only != holds.
template <typename Value>
void ExpectOperatorsFollow(Ordering order, const Value& a, const Value& b) {
  EXPECT_EQ(order == Ordering::equal, a == b);
  EXPECT_EQ(order != Ordering::equal, a != b);
  EXPECT_EQ(order == Ordering::less, a < b);
  EXPECT_EQ(order == Ordering::less || order == Ordering::equal, a <= b);
  EXPECT_EQ(order == Ordering::greater, a > b);
  EXPECT_EQ(order == Ordering::greater || order == Ordering::equal, a >= b);
}

// A comparison of two decimal texts and the ordering that IEEE gives it.
struct OrderCase {
  const char* a;
  const char* b;
  Ordering order;
};

// Shared by the C++17 and the C++20 tests.
inline constexpr OrderCase kDecimalOrders[] = {
    {"1", "2", Ordering::less},
    {"2", "1", Ordering::greater},
    {"1.0", "1.00", Ordering::equal},  // numeric, not by representation
    {"-0", "0", Ordering::equal},
    {"0E+6111", "-0E-6176", Ordering::equal},
    {"1E-6176", "0", Ordering::greater},
    {"-Infinity", "-9.999999999999999999999999999999999E+6144", Ordering::less},
    {"Infinity", "Infinity", Ordering::equal},
    // A NaN, quiet or signalling, of either sign, is unordered with all.
    {"NaN", "1", Ordering::unordered},
    {"1", "NaN", Ordering::unordered},
    {"NaN", "NaN", Ordering::unordered},
    {"-NaN", "-Infinity", Ordering::unordered},
    {"Infinity", "NaN12", Ordering::unordered},
    {"sNaN", "0", Ordering::unordered},
    {"0", "-sNaN7", Ordering::unordered},
};

}  // namespace numvale::test

#endif  // NUMVALE_TESTS_WRAPPER_HELPERS_H_
