// Helpers shared by the tests of numvale.hpp: the C exports' own results
// to hold the wrapper's against, the expected outcome of each comparison,
// and readable names for the orderings.
#ifndef NUMVALE_TESTS_WRAPPER_HELPERS_H_
#define NUMVALE_TESTS_WRAPPER_HELPERS_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "numvale.hpp"
#include "support.h"

namespace numvale {

// gtest prints an Ordering by name.
inline void PrintTo(Ordering order, std::ostream* out) {
  static const char* const kNames[] = {"less", "equal", "greater", "unordered"};
  *out << kNames[static_cast<int>(order)];
}

}  // namespace numvale

namespace numvale_wrapper_test {

// Inside this namespace the wrapper types hide the C records, which are
// written ::Decfloat34, ::Decimal64 and ::Int128.
using numvale::Decfloat34;
using numvale::Decimal64;
using numvale::Int128;
using numvale::Ordering;
using numvale::Status;

// Records to and from hexadecimal, byte comparison: the suite's own.
using numvale::test::FromHex;
using numvale::test::Hex;
using numvale::test::SameBytes;

// What the C exports make of text, without the wrapper.
inline ::Decfloat34 CRecord(const char* text) {
  ::Decfloat34 record;
  Decfloat34FromString(&record, text);
  return record;
}

inline std::string CText(const ::Decfloat34& record) {
  char text[NUMVALE_DECIMAL_TEXT_SIZE];
  Decfloat34ToString(&record, text);
  return text;
}

inline ::Int128 CInt(const char* text) {
  ::Int128 record;
  Int128FromString(&record, text);
  return record;
}

inline std::string CText(const ::Int128& record) {
  char text[NUMVALE_INT128_TEXT_MAX];
  const int32_t length = Int128ToString(&record, text);
  return std::string(text, static_cast<size_t>(length));
}

inline Decfloat34 Dec(const char* text) {
  return Decfloat34::from_string(text).value;
}

inline Int128 Int(const char* text) { return Int128::from_string(text).value; }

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

}  // namespace numvale_wrapper_test

#endif  // NUMVALE_TESTS_WRAPPER_HELPERS_H_
