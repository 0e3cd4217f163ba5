// numvale::Status: its constants are decNumber's bits and names, and its set
// operations behave as on the bare word.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "decContext.h"
#include "wrapper/helpers.h"

namespace numvale::test {
namespace {

// Each constant against decNumber's own bit and name for the condition
// (decNumber writes the names with spaces, the status word's text with
// underscores).
struct FlagCase {
  Status flag;
  uint32_t bit;
  const char* name;
};

const FlagCase kFlags[] = {
    {Status::conversion_syntax, DEC_Conversion_syntax, DEC_Condition_CS},
    {Status::division_by_zero, DEC_Division_by_zero, DEC_Condition_DZ},
    {Status::division_impossible, DEC_Division_impossible, DEC_Condition_DI},
    {Status::division_undefined, DEC_Division_undefined, DEC_Condition_DU},
    {Status::insufficient_storage, DEC_Insufficient_storage, DEC_Condition_IS},
    {Status::inexact, DEC_Inexact, DEC_Condition_IE},
    {Status::invalid_context, DEC_Invalid_context, DEC_Condition_IC},
    {Status::invalid_operation, DEC_Invalid_operation, DEC_Condition_IO},
    {Status::overflow, DEC_Overflow, DEC_Condition_OV},
    {Status::clamped, DEC_Clamped, DEC_Condition_PA},
    {Status::rounded, DEC_Rounded, DEC_Condition_RO},
    {Status::subnormal, DEC_Subnormal, DEC_Condition_SU},
    {Status::underflow, DEC_Underflow, DEC_Condition_UN},
};

std::string Underscored(std::string name) {
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

TEST(StatusWrapper, EachConstantIsDecNumbersBitAndName) {
  uint32_t all = 0;
  for (const FlagCase& c : kFlags) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.bit, c.flag.bits());
    EXPECT_EQ(Underscored(c.name), c.flag.to_string());
    all |= c.bit;
  }
  // Every name in bit order, lowest first; decNumber's bits are distinct.
  std::string joined;
  for (uint32_t bit = 1; bit != 0; bit <<= 1) {
    for (const FlagCase& c : kFlags) {
      if (c.bit != bit) continue;
      joined += joined.empty() ? "" : "|";
      joined += Underscored(c.name);
    }
  }
  EXPECT_EQ(joined, Status(all).to_string());
}

TEST(StatusWrapper, OverflowingTextGivesInexactOverflowRounded) {
  const Status status = decimal128::from_string("1E+6145").status;
  EXPECT_EQ(0xA20u, status.bits());
  EXPECT_EQ(Status::inexact | Status::overflow | Status::rounded, status);
  EXPECT_EQ("Inexact|Overflow|Rounded", status.to_string());
  EXPECT_TRUE(status.has(Status::overflow));
  EXPECT_TRUE(status.has(Status::inexact | Status::rounded));
  EXPECT_FALSE(status.has(Status::inexact | Status::underflow));
  EXPECT_FALSE(status.has(Status::conversion_syntax));
}

TEST(StatusWrapper, ExactTextGivesAnEmptyStatus) {
  const Status status = decimal128::from_string("2.50").status;
  EXPECT_TRUE(status.empty());
  EXPECT_EQ(Status(), status);
  EXPECT_EQ("", status.to_string());
  EXPECT_TRUE(status.has(Status()));  // the empty set is always there
  EXPECT_FALSE(status.has(Status::inexact));
}

TEST(StatusWrapper, SetOperationsAreThoseOfTheWord) {
  const Status a(0x3C20), b(0x0A20);
  EXPECT_EQ(0x3E20u, (a | b).bits());
  EXPECT_EQ(0x0820u, (a & b).bits());
  EXPECT_TRUE(a != b);
  EXPECT_FALSE(a == b);
  Status c = a;
  c &= b;
  EXPECT_EQ(a & b, c);
  c |= Status::clamped;
  EXPECT_EQ(0x0C20u, c.bits());
  static_assert((Status::inexact | Status::rounded).bits() == 0x820);
}

// A word with bits that have no name (the library never sets one) is
// still shown whole.
TEST(StatusWrapper, UnnamedBitsShowInHexadecimal) {
  EXPECT_EQ("0x100", Status(0x100).to_string());
  EXPECT_EQ("Inexact|0x100", Status(0x120).to_string());
  EXPECT_EQ("Conversion_syntax|0xFFFFC100", Status(0xFFFFC101).to_string());
}

}  // namespace
}  // namespace numvale::test
