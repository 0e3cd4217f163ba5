// Built as C++20: operator<=> of each wrapper type, and the six comparison
// operators still following IEEE once the compiler may rewrite them.
#include <gtest/gtest.h>

#include <compare>
#include <type_traits>

#include "wrapper/helpers.h"

#if !defined(__cpp_lib_three_way_comparison)
#error "this translation unit needs C++20's three-way comparison"
#endif

namespace numvale_wrapper_test {
namespace {

static_assert(std::is_same_v<decltype(Decfloat34() <=> Decfloat34()),
                             std::partial_ordering>);
static_assert(std::is_same_v<decltype(Decimal64() <=> Decimal64()),
                             std::partial_ordering>);
static_assert(
    std::is_same_v<decltype(Int128() <=> Int128()), std::strong_ordering>);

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

Ordering Reversed(Ordering order) {
  return order == Ordering::less      ? Ordering::greater
         : order == Ordering::greater ? Ordering::less
                                      : order;
}

class ThreeWayDecfloat34Test : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ThreeWayDecfloat34Test, SpaceshipGivesThePartialOrder) {
  const OrderCase& c = GetParam();
  const Decfloat34 a = Dec(c.a), b = Dec(c.b);
  EXPECT_TRUE((a <=> b) == Expected(c.order));
  EXPECT_TRUE((b <=> a) == Expected(Reversed(c.order)));

  ExpectOperatorsFollow(c.order, a, b);
}

INSTANTIATE_TEST_SUITE_P(Table, ThreeWayDecfloat34Test,
                         ::testing::ValuesIn(kDecimalOrders));

TEST(ThreeWay, Decimal64NaNIsUnordered) {
  const Decimal64 one = Decimal64::from_bits(0x2238000000000001);
  const Decimal64 one_point_zero = Decimal64::from_bits(0x2234000000000010);
  const Decimal64 nan = Decimal64::from_bits(0x7C00000000000000);
  EXPECT_TRUE((one <=> one_point_zero) == std::partial_ordering::equivalent);
  EXPECT_TRUE((one <=> Decimal64()) == std::partial_ordering::greater);
  EXPECT_TRUE((nan <=> one) == std::partial_ordering::unordered);
  EXPECT_TRUE((nan <=> nan) == std::partial_ordering::unordered);
  EXPECT_FALSE(nan == nan);
  EXPECT_TRUE(nan != nan);
  // Against a Decfloat34 it widens; the operands may come in either order.
  EXPECT_TRUE((Dec("1") <=> one) == std::partial_ordering::equivalent);
  EXPECT_TRUE((one <=> Dec("0.5")) == std::partial_ordering::greater);
  EXPECT_TRUE(one == Dec("1.0"));
}

TEST(ThreeWay, Int128IsAStrongOrder) {
  const Int128 min = Int("-170141183460469231731687303715884105728");
  const Int128 max = Int("170141183460469231731687303715884105727");
  EXPECT_EQ(std::strong_ordering::less, min <=> max);
  EXPECT_EQ(std::strong_ordering::greater, max <=> min);
  EXPECT_EQ(std::strong_ordering::equal, min <=> min);
  EXPECT_EQ(std::strong_ordering::less, Int("-1") <=> 0);
  EXPECT_EQ(std::strong_ordering::greater, 0 <=> Int("-1"));  // reversed
  EXPECT_TRUE(0 == Int("0"));
  EXPECT_TRUE(min < max && max > min && min != max);
}

}  // namespace
}  // namespace numvale_wrapper_test
