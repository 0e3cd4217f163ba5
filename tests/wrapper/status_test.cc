// numvale::Status: its constants are the header's bits, its names are
// decNumber's, and its set operations behave as on the bare word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wrapper/helpers.h"

namespace numvale_wrapper_test {
namespace {

struct FlagCase {
  Status flag;
  uint32_t bit;
  const char* name;
};

const FlagCase kFlags[] = {
    {Status::conversion_syntax, NUMVALE_CONVERSION_SYNTAX, "Conversion_syntax"},
    {Status::division_by_zero, NUMVALE_DIVISION_BY_ZERO, "Division_by_zero"},
    {Status::division_impossible, NUMVALE_DIVISION_IMPOSSIBLE,
     "Division_impossible"},
    {Status::division_undefined, NUMVALE_DIVISION_UNDEFINED,
     "Division_undefined"},
    {Status::insufficient_storage, NUMVALE_INSUFFICIENT_STORAGE,
     "Insufficient_storage"},
    {Status::inexact, NUMVALE_INEXACT, "Inexact"},
    {Status::invalid_context, NUMVALE_INVALID_CONTEXT, "Invalid_context"},
    {Status::invalid_operation, NUMVALE_INVALID_OPERATION, "Invalid_operation"},
    {Status::overflow, NUMVALE_OVERFLOW, "Overflow"},
    {Status::clamped, NUMVALE_CLAMPED, "Clamped"},
    {Status::rounded, NUMVALE_ROUNDED, "Rounded"},
    {Status::subnormal, NUMVALE_SUBNORMAL, "Subnormal"},
    {Status::underflow, NUMVALE_UNDERFLOW, "Underflow"},
};

std::vector<std::string> Names(Status status) {
  std::vector<std::string> names;
  status.for_each_name([&](const char* name) { names.push_back(name); });
  return names;
}

TEST(StatusWrapper, EachConstantIsItsBitAndName) {
  uint32_t all = 0;
  for (const FlagCase& c : kFlags) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.bit, c.flag.bits());
    EXPECT_EQ(c.name, c.flag.to_string());
    EXPECT_EQ(std::vector<std::string>{c.name}, Names(c.flag));
    EXPECT_FALSE(c.flag.empty());
    EXPECT_EQ(0u, all & c.bit);  // thirteen distinct bits
    all |= c.bit;
  }
  // Every name in bit order, lowest first.
  std::string joined;
  for (const FlagCase& c : kFlags) {
    joined += joined.empty() ? "" : "|";
    joined += c.name;
  }
  EXPECT_EQ(joined, Status(all).to_string());
}

TEST(StatusWrapper, OverflowingTextGivesInexactOverflowRounded) {
  const Status status = Decfloat34::from_string("1E+6145").status;
  EXPECT_EQ(0xA20u, status.bits());
  EXPECT_EQ(Status::inexact | Status::overflow | Status::rounded, status);
  EXPECT_EQ("Inexact|Overflow|Rounded", status.to_string());
  EXPECT_EQ((std::vector<std::string>{"Inexact", "Overflow", "Rounded"}),
            Names(status));
  EXPECT_TRUE(status.has(Status::overflow));
  EXPECT_TRUE(status.has(Status::inexact | Status::rounded));
  EXPECT_FALSE(status.has(Status::inexact | Status::underflow));
  EXPECT_FALSE(status.has(Status::conversion_syntax));
}

TEST(StatusWrapper, ExactTextGivesAnEmptyStatus) {
  const Status status = Decfloat34::from_string("2.50").status;
  EXPECT_TRUE(status.empty());
  EXPECT_EQ(Status(), status);
  EXPECT_EQ("", status.to_string());
  EXPECT_TRUE(Names(status).empty());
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
  EXPECT_EQ(std::vector<std::string>{"Inexact"}, Names(Status(0x120)));
}

}  // namespace
}  // namespace numvale_wrapper_test
