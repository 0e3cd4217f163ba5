// Addition, division and comparison of Decfloat34 records under the
// decimal128 context: ideal exponents, half-even at 34 digits, the range
// limits, and the choice of NaN.
#include <gtest/gtest.h>

#include "support.h"

namespace numvale::test {
namespace {

struct BinaryCase {
  const char* a;
  const char* b;
  const char* result;  // scientific form left in the first record
};

using Export = int32_t(NUMVALE_CALL*)(Decfloat34*, const Decfloat34*);

// Runs the export on records read from text and checks the result, that 0
// is returned and that the second record is left as it was.
void ExpectResult(Export operation, const BinaryCase& c) {
  Decfloat34 a = Dec(c.a);
  const Decfloat34 b = Dec(c.b);
  const Decfloat34 b_before = b;
  EXPECT_EQ(0, operation(&a, &b));
  EXPECT_EQ(c.result, ToText(a)) << c.a << " , " << c.b;
  EXPECT_TRUE(SameBytes(b_before, b));
}

const BinaryCase kSums[] = {
    {"0.1", "0.2", "0.3"},
    {"1.0", "1.00", "2.00"},  // the smaller exponent
    {"2.50", "1.5", "4.00"},
    {"1", "0.00", "1.00"},  // a zero widens the other operand ...
    {"1E+5", "0", "100000"},
    {"12", "0E-40", "12.00000000000000000000000000000000"},  // ... to 34 digits
    {"1234567890123456789012345678901234", "0E-5",
     "1234567890123456789012345678901234"},  // a full coefficient stays put
    // Ties at 34 digits go to the even coefficient.
    {"1E+34", "5", "1.000000000000000000000000000000000E+34"},
    {"1E+34", "15", "1.000000000000000000000000000000002E+34"},
    {"1E+34", "-5", "9999999999999999999999999999999995"},
    {"9999999999999999999999999999999999", "1",
     "1.000000000000000000000000000000000E+34"},
    {"9999999999999999999999999999999999", "0.5",
     "1.000000000000000000000000000000000E+34"},
    {"9999999999999999999999999999999998", "0.5",
     "9999999999999999999999999999999998"},
    {"1.50", "-1.5", "0.00"},  // exact zero of opposite signs: +0
    {"-1", "1", "0"},
    {"-0", "-0", "-0"},
    {"0", "-0", "0"},
    {"0E+6111", "-0E-6176", "0E-6176"},
    {"Infinity", "-Infinity", "NaN"},  // invalid: positive NaN, no payload
    {"-Infinity", "-Infinity", "-Infinity"},
    {"-Infinity", "1E+6144", "-Infinity"},
    {"9.999999999999999999999999999999999E+6144", "1E+6111", "Infinity"},
    {"-9.999999999999999999999999999999999E+6144", "-5E+6110",
     "-Infinity"},  // a tie that rounds up overflows; never the largest value
    {"1E-6143", "-9E-6144", "1E-6144"},  // subnormal, exact
    {"1E-6176", "-1E-6176", "0E-6176"},
    {"1E+6111", "1E+6111", "2E+6111"},
    {"1E+6144", "0E+6111", "1.000000000000000000000000000000000E+6144"},
    // NaNs: first signalling, second signalling, first quiet, second quiet.
    {"1", "NaN123", "NaN123"},
    {"-NaN7", "NaN8", "-NaN7"},
    {"NaN8", "sNaN5", "NaN5"},
    {"sNaN5", "NaN8", "NaN5"},
    {"-sNaN5", "sNaN6", "-NaN5"},
    {"Infinity", "sNaN9", "NaN9"},
};

class Decfloat34AddTest : public ::testing::TestWithParam<BinaryCase> {};

TEST_P(Decfloat34AddTest, WritesTheSumIntoTheFirstRecord) {
  ExpectResult(Decfloat34Add, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, Decfloat34AddTest, ::testing::ValuesIn(kSums));

const BinaryCase kQuotients[] = {
    {"1", "3", "0.3333333333333333333333333333333333"},
    {"2", "3", "0.6666666666666666666666666666666667"},
    // Exact quotients take the exponent nearest the ideal one.
    {"1", "4", "0.25"},
    {"2.400", "2", "1.200"},
    {"1.00", "1", "1.00"},
    {"6", "2.0", "3"},
    {"1000", "100", "10"},
    {"5", "0.20", "25"},
    {"100", "1E+1", "10.0"},
    {"10", "1E-40", "1.0E+41"},
    {"2.000000000000000000000000000000001", "2",
     "1.000000000000000000000000000000000"},  // ties
    {"2.000000000000000000000000000000003", "2",
     "1.000000000000000000000000000000002"},
    {"1", "-0", "-Infinity"},  // division by zero
    {"-1", "0", "-Infinity"},
    {"0", "0", "NaN"},  // undefined
    {"-0", "0", "NaN"},
    {"Infinity", "-0", "-Infinity"},
    {"Infinity", "Infinity", "NaN"},
    {"-Infinity", "3", "-Infinity"},
    {"-5", "Infinity", "-0E-6176"},
    {"-0", "5", "-0"},
    {"0.00", "1E+3", "0.00000"},
    {"0E+6111", "1E-10", "0E+6111"},  // ideal exponent brought into range
    {"1E+6111", "1E-10", "1.0000000000E+6121"},  // clamped at 6111
    {"1", "1E-6176", "Infinity"},
    {"1E-6143", "10", "1E-6144"},
    {"3E-6176", "2", "2E-6176"},  // subnormal rounding, half-even
    {"1E-6176", "2", "0E-6176"},
    {"-1E-6176", "3", "-0E-6176"},
    {"9.999999999999999999999999999999999E+6144", "0.1", "Infinity"},
    {"1", "9999999999999999999999999999999999",
     "1.000000000000000000000000000000000E-34"},  // 34-digit divisor
    {"NaN1", "0", "NaN1"},
    {"7", "sNaN9", "NaN9"},
    {"-sNaN9", "NaN3", "-NaN9"},
    {"NaN3", "-NaN4", "NaN3"},
};

class Decfloat34DivTest : public ::testing::TestWithParam<BinaryCase> {};

TEST_P(Decfloat34DivTest, WritesTheQuotientIntoTheFirstRecord) {
  ExpectResult(Decfloat34Div, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, Decfloat34DivTest,
                         ::testing::ValuesIn(kQuotients));

TEST(Decfloat34Arithmetic, OneRecordForBothArguments) {
  struct {
    const char* value;
    const char* doubled;
    const char* divided;
  } const cases[] = {
      {"2.5", "5.0", "1"},
      {"-0.00", "-0.00", "NaN"},
      {"Infinity", "Infinity", "NaN"},
      {"-sNaN4", "-NaN4", "-NaN4"},
      {"NaN4", "NaN4", "NaN4"},
  };
  for (const auto& c : cases) {
    Decfloat34 record = Dec(c.value);
    Decfloat34Add(&record, &record);
    EXPECT_EQ(c.doubled, ToText(record)) << c.value;
    record = Dec(c.value);
    Decfloat34Div(&record, &record);
    EXPECT_EQ(c.divided, ToText(record)) << c.value;
  }
}

TEST(Decfloat34Arithmetic, ReadsNonCanonicalRecords) {
  // Declet 0x3FF means 999; infinity with junk bits is infinity.
  Decfloat34 a = Decfloat34Bits(0x2208000000000000, 0x3FF);
  const Decfloat34 one = Dec("1");
  Decfloat34Add(&a, &one);
  EXPECT_EQ("1000", ToText(a));
  Decfloat34 infinity = Decfloat34Bits(0x7BFFFFFFFFFFFFFF, ~uint64_t{0});
  Decfloat34Add(&infinity, &one);
  EXPECT_EQ(Hex(Dec("Infinity")), Hex(infinity));  // written canonical
}

struct CompareCase {
  const char* a;
  const char* b;
  int32_t order;
};

const CompareCase kOrders[] = {
    {"1", "2", -1},
    {"2", "1", 1},
    {"1.0", "1.00", 0},  // by value, not by representation
    {"-0", "0", 0},
    {"0E-6176", "0E+6111", 0},
    {"-1", "-2", 1},
    {"1E-6176", "0", 1},
    {"1234567890123456789012345678901234", "1234567890123456789012345678901235",
     -1},
    {"Infinity", "Infinity", 0},
    {"-Infinity", "-1E+6144", -1},
    {"Infinity", "9.999999999999999999999999999999999E+6144", 1},
    {"NaN", "1", 0},  // any NaN: 0
    {"1", "sNaN", 0},
    {"NaN", "NaN", 0},
    {"-NaN5", "Infinity", 0},
};

class Decfloat34CompareTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(Decfloat34CompareTest, OrdersByValue) {
  const CompareCase& c = GetParam();
  const Decfloat34 a = Dec(c.a), b = Dec(c.b);
  const Decfloat34 a_before = a, b_before = b;
  EXPECT_EQ(c.order, Decfloat34Compare(&a, &b)) << c.a << " , " << c.b;
  EXPECT_TRUE(SameBytes(a_before, a) && SameBytes(b_before, b));
}

INSTANTIATE_TEST_SUITE_P(Table, Decfloat34CompareTest,
                         ::testing::ValuesIn(kOrders));

TEST(Decfloat34Compare, OneRecordForBothArguments) {
  for (const char* text : {"5", "-0", "Infinity", "NaN", "sNaN3"}) {
    const Decfloat34 record = Dec(text);
    EXPECT_EQ(0, Decfloat34Compare(&record, &record)) << text;
  }
}

}  // namespace
}  // namespace numvale::test
