// Helpers shared by the tests of numvale.hpp: records from and to
// hexadecimal, the C exports' own results to hold the wrapper's against,
// and readable names for the orderings.
#ifndef NUMVALE_TESTS_WRAPPER_HELPERS_H_
#define NUMVALE_TESTS_WRAPPER_HELPERS_H_

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#include "numvale.hpp"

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

// Bytes 0 .. n-1 of a record in hexadecimal, separated by spaces.
template <typename Record>
std::string Hex(const Record& record) {
  std::string out;
  char byte[4];
  for (size_t i = 0; i < sizeof record.bytes; ++i) {
    std::snprintf(byte, sizeof byte, i ? " %02X" : "%02X", record.bytes[i]);
    out += byte;
  }
  return out;
}

// The inverse of Hex: two hexadecimal digits a byte, spaces optional.
template <typename Record>
Record FromHex(const char* hex) {
  Record record{};
  size_t i = 0;
  for (const char* p = hex; *p && i < sizeof record.bytes;) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    unsigned value = 0;
    std::sscanf(p, "%2x", &value);
    record.bytes[i++] = static_cast<uint8_t>(value);
    p += 2;
  }
  return record;
}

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

template <typename Record>
bool SameBytes(const Record& a, const Record& b) {
  return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0;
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
