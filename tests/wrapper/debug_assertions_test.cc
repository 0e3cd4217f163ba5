// Built without NDEBUG, in a program of its own so that no other unit's
// copy of the inline operators (built with NDEBUG) stands in for these:
// int128's / and % by zero stop the program, as for a built-in integer.
#undef NDEBUG
#include <gtest/gtest.h>

#include "numvale.hpp"

namespace numvale::test {
namespace {

TEST(Int128WrapperDeathTest, ZeroDivisorFailsTheAssertion) {
  const int128 five = 5, zero = 0;
  EXPECT_DEATH((void)(five / zero), "division by zero");
  EXPECT_DEATH((void)(five % zero), "remainder by zero");
  int128 x = five;
  EXPECT_DEATH(x /= zero, "division by zero");
  EXPECT_DEATH(x %= zero, "remainder by zero");
  // Any other divisor passes.
  EXPECT_EQ("2", (five / 2).to_string());
  EXPECT_EQ("1", (five % -2).to_string());
}

}  // namespace
}  // namespace numvale::test
