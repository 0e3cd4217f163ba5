// Built as C++20: operator<=> of each wrapper type, and the six comparison
// operators still following IEEE once the compiler may rewrite them.
#include <gtest/gtest.h>

#include <compare>
#include <type_traits>

#include "wrapper/helpers.h"

#if !defined(__cpp_lib_three_way_comparison)
#error "this translation unit needs C++20's three-way comparison"
#endif

namespace numvale::test {
namespace {

// The result types are pinned at compile time: decimals give a partial order because a NaN is
// unordered with everything, itself included, while any two int128 values have an order.
static_assert(std::is_same_v<decltype(decimal128() <=> decimal128()),
                             std::partial_ordering>);
static_assert(std::is_same_v<decltype(decimal64() <=> decimal64()),
                             std::partial_ordering>);
static_assert(
    std::is_same_v<decltype(int128() <=> int128()), std::strong_ordering>);

// The unordered case leaves the switch for the final return, so a value outside the enumerators
// would also come out as unordered.
std::partial_ordering Expected(Ordering order) {
  switch (order) {
    case Ordering::less:
      return std::partial_ordering::less;
    case Ordering::equal:
      return std::partial_ordering::equivalent;
    case Ordering::greater:
      return std::partial_ordering::greater;
    case Ordering::unordered:
      break;
  }
  return std::partial_ordering::unordered;
}

// Swapping the operands exchanges less and greater; equal and unordered come back as they are.
// This lets one table row check both a <=> b and b <=> a.
Ordering Reversed(Ordering order) {
  return order == Ordering::less      ? Ordering::greater
         : order == Ordering::greater ? Ordering::less
                                      : order;
}

class ThreeWayDecfloat34Test : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ThreeWayDecfloat34Test, SpaceshipGivesThePartialOrder) {
  const OrderCase& c = GetParam();
  const decimal128 a = Decimal(c.a), b = Decimal(c.b);
  EXPECT_TRUE((a <=> b) == Expected(c.order));
  EXPECT_TRUE((b <=> a) == Expected(Reversed(c.order)));

  ExpectOperatorsFollow(c.order, a, b);
}

INSTANTIATE_TEST_SUITE_P(Table, ThreeWayDecfloat34Test,
                         ::testing::ValuesIn(kDecimalOrders));

TEST(ThreeWay, Decimal64NaNIsUnordered) {
  // The value one is coefficient 1 with exponent 0, and one_point_zero is 10 with exponent -1: the
  // bits differ, so the equivalence below must come from the numeric values.
  const decimal64 one = decimal64::from_bits(0x2238000000000001);
  const decimal64 one_point_zero = decimal64::from_bits(0x2234000000000010);
  const decimal64 nan = decimal64::from_bits(0x7C00000000000000);
  EXPECT_TRUE((one <=> one_point_zero) == std::partial_ordering::equivalent);
  EXPECT_TRUE((one <=> decimal64()) == std::partial_ordering::greater);
  EXPECT_TRUE((nan <=> one) == std::partial_ordering::unordered);
  EXPECT_TRUE((nan <=> nan) == std::partial_ordering::unordered);
  EXPECT_FALSE(nan == nan);
  EXPECT_TRUE(nan != nan);
  // Against a decimal128 it widens; the operands may come in either order.
  EXPECT_TRUE((Decimal("1") <=> one) == std::partial_ordering::equivalent);
  EXPECT_TRUE((one <=> Decimal("0.5")) == std::partial_ordering::greater);
  EXPECT_TRUE(one == Decimal("1.0"));
}

TEST(ThreeWay, Int128IsAStrongOrder) {
  // These are -2^127 and 2^127-1. Their difference does not fit in 128 bits, so a comparison by
  // wrapped subtraction would get min - max = 1 and call min the greater.
  const int128 min = Integer("-170141183460469231731687303715884105728");
  const int128 max = Integer("170141183460469231731687303715884105727");
  EXPECT_EQ(std::strong_ordering::less, min <=> max);
  EXPECT_EQ(std::strong_ordering::greater, max <=> min);
  EXPECT_EQ(std::strong_ordering::equal, min <=> min);
  // Read as unsigned, -1 would be the largest value, so this check fails if the sign is ignored.
  EXPECT_EQ(std::strong_ordering::less, Integer("-1") <=> 0);
  EXPECT_EQ(std::strong_ordering::greater, 0 <=> Integer("-1"));  // reversed
  EXPECT_TRUE(0 == Integer("0"));
  EXPECT_TRUE(min < max && max > min && min != max);
}

}  // namespace
}  // namespace numvale::test
