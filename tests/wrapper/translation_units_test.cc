// The translation unit built without exceptions computes what a host
// expects.
#include <gtest/gtest.h>

#include "wrapper/helpers.h"
#include "wrapper/without_exceptions.h"

namespace numvale::test {
namespace {

TEST(WrapperWithoutExceptions, GivesTheExpectedResults) {
  EXPECT_EQ(
      "2.50 + 1.5 = 4.00\n"
      "1E+6145: Infinity Inexact|Overflow|Rounded\n"
      "NaN == NaN: false, NaN != NaN: true\n"
      "1 / -8 = -0.125\n"
      "max + 1 = -170141183460469231731687303715884105728 (overflow)\n"
      "-7 / 0 = -7 rem -7 (error)\n",
      TranscriptWithoutExceptions());
}

}  // namespace
}  // namespace numvale::test
