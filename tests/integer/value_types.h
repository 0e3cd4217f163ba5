// The value types under test, for typed tests: the portable one everywhere,
// the native one where the compiler has a 128-bit integer.
#ifndef NUMVALE_TESTS_INTEGER_VALUE_TYPES_H_
#define NUMVALE_TESTS_INTEGER_VALUE_TYPES_H_

#include <string>
#include <type_traits>

#include "gtest/gtest.h"
#include "integer/int128.h"

namespace numvale::test {

#if defined(NUMVALE_HAVE_NATIVE_INT128)
using ValueTypes =
    ::testing::Types<integer::PortableInt128, integer::NativeInt128>;
#else
using ValueTypes = ::testing::Types<integer::PortableInt128>;
#endif

struct ValueTypeNames {
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, integer::PortableInt128> ? "Portable" : "Native";
  }
};

}  // namespace numvale::test

#endif  // NUMVALE_TESTS_INTEGER_VALUE_TYPES_H_
