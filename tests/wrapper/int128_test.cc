// numvale::int128: construction from built-in integers and text, printing,
// wrapping and checked addition, division with its two error paths, the
// order, and records that pass through unchanged; each against what the C
// export gives for the same operands.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#include "wrapper/helpers.h"

namespace numvale::test {
namespace {

// The ends of the signed range, -2^127 and 2^127 - 1. They are not symmetric: negating the minimum
// does not fit, which is what the overflow rows below build on.
constexpr const char* kMin = "-170141183460469231731687303715884105728";
constexpr const char* kMax = "170141183460469231731687303715884105727";

// ---- Construction -----------------------------------------------------------

// The record built from a built-in integer is the one the library reads
// from the same number's text.
template <typename Integer>
void ExpectFromInteger(Integer value, const char* text) {
  SCOPED_TRACE(text);
  const int128 made = value;  // implicit: every value fits
  // The two sides take different routes: the wrapper converts the integer itself, while the
  // expected record comes from parsing the text. An error in the conversion therefore cannot hide
  // in both.
  EXPECT_EQ(Hex(Int(text)), Hex(made.raw()));
  EXPECT_EQ(text, made.to_string());
}

TEST(Int128Wrapper, FromBuiltInIntegersSignExtended) {
  ExpectFromInteger(0, "0");
  ExpectFromInteger(-1, "-1");
  ExpectFromInteger(int8_t{-128}, "-128");
  ExpectFromInteger(uint8_t{255}, "255");
  ExpectFromInteger(std::numeric_limits<int32_t>::min(), "-2147483648");
  // An unsigned source must be extended with zeros. Filling the upper bytes from its top bit would
  // turn this value into -1.
  ExpectFromInteger(std::numeric_limits<uint32_t>::max(), "4294967295");
  ExpectFromInteger(std::numeric_limits<int64_t>::min(),
                    "-9223372036854775808");
  ExpectFromInteger(std::numeric_limits<int64_t>::max(), "9223372036854775807");
  ExpectFromInteger(std::numeric_limits<uint64_t>::max(),
                    "18446744073709551615");
  EXPECT_EQ("0", int128().to_string());
}

TEST(Int128Wrapper, ConstructionFromIntegersIsConstexpr) {
  constexpr int128 minus_one = -1;
  // Byte 0 is the least significant and byte 15 the most significant; -1 has every bit set, so
  // both ends must be 0xFF.
  static_assert(minus_one.raw().bytes[0] == 0xFF &&
                minus_one.raw().bytes[15] == 0xFF);
  constexpr int128 big = std::numeric_limits<uint64_t>::max();
  // Byte 7 ends the low 64 bits and byte 8 starts the high ones. The zero there shows that the top
  // bit of an unsigned value is not spread upwards.
  static_assert(big.raw().bytes[7] == 0xFF && big.raw().bytes[8] == 0);
  EXPECT_EQ("-1", minus_one.to_string());
}

// A bool is refused even in an explicit construction; for double the check covers implicit
// conversion only.
static_assert(!std::is_constructible_v<int128, bool>);
static_assert(!std::is_convertible_v<double, int128>);

struct ParseCase {
  const char* text;
  bool valid;
  // What the record holds afterwards, which is defined for text that is not valid as well.
  const char* value;
};

// Blanks are accepted after the sign too, as in "+ 5". In the last row the minus is not applied:
// the magnitude 2^127 + 1 is kept as plain bits, and read as signed these are 2^127 + 1 - 2^128 =
// -(2^127 - 1).
const ParseCase kParses[] = {
    {"42", true, "42"},
    {" \t-17 apples", true, "-17"},  // white space, sign; the rest ignored
    {"+ 5", true, "5"},
    {"000", true, "0"},
    {kMax, true, kMax},
    {kMin, true, kMin},
    // Text without digits: 0, but not valid.
    {"", false, "0"},
    {"-", false, "0"},
    {"abc", false, "0"},
    // Out of range: the wrapped low 128 bits, not valid.
    {"170141183460469231731687303715884105728", false, kMin},
    {"-170141183460469231731687303715884105729", false,
     "-170141183460469231731687303715884105727"},  // 2^127 + 1, no sign
};

class Int128ParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Int128ParseTest, GivesTheRecordAndResultOfTheExport) {
  const ParseCase& c = GetParam();
  ::Int128 expected;
  const int32_t result = Int128FromString(&expected, c.text);
  // The export returns 0 for valid text and 1 otherwise. A mismatch ends the test here, since the
  // table row would then be no basis for judging the wrapper.
  ASSERT_EQ(c.valid ? 0 : 1, result);

  const auto [value, valid] = int128::from_string(c.text);
  EXPECT_EQ(Hex(expected), Hex(value.raw()));
  EXPECT_EQ(c.valid, valid);
  EXPECT_EQ(c.value, value.to_string());
}

INSTANTIATE_TEST_SUITE_P(Table, Int128ParseTest, ::testing::ValuesIn(kParses));

// ---- Text -------------------------------------------------------------------

TEST(Int128Wrapper, ToStringIsInt128ToString) {
  // kMin gives the longest text an int128 can have, a sign and 39 digits.
  for (const char* text : {"0", "-1", "123456789", kMax, kMin}) {
    SCOPED_TRACE(text);
    const int128 value = Integer(text);
    EXPECT_EQ(ToText(value.raw()), value.to_string());
    EXPECT_EQ(text, value.to_string());
  }
}

// ---- Addition ---------------------------------------------------------------

struct SumCase {
  const char* a;
  const char* b;
  const char* sum;  // wrapped
  bool overflow;
};

// A sum can overflow only when both operands have the same sign: kMax + kMin is -1 without
// overflow, while kMin + kMin is -2^128, whose low 128 bits are 0.
const SumCase kSums[] = {
    {"1", "2", "3", false},
    {"-1", "1", "0", false},
    {"-5", "-7", "-12", false},
    {kMax, "-1", "170141183460469231731687303715884105726", false},
    {kMax, "1", kMin, true},  // wraps
    {kMin, "-1", kMax, true},
    {kMin, kMin, "0", true},
    {kMax, kMin, "-1", false},
};

class Int128SumTest : public ::testing::TestWithParam<SumCase> {};

TEST_P(Int128SumTest, PlusWrapsAndCheckedAddReportsOverflow) {
  const SumCase& c = GetParam();
  ::Int128 expected = Int(c.b);
  const ::Int128 ra = Int(c.a);
  // Int128Add overwrites its second operand, so expected goes in as b and comes out as the sum.
  const int32_t overflow = Int128Add(&ra, &expected);

  const int128 a = Integer(c.a), b = Integer(c.b);
  EXPECT_EQ(Hex(expected), Hex((a + b).raw()));
  EXPECT_EQ(c.sum, (a + b).to_string());
  int128 sum = a;
  sum += b;
  EXPECT_EQ(c.sum, sum.to_string());

  const auto checked = checked_add(a, b);
  // The wrapped sum is delivered even when overflow is set, so checked_add and + agree on the
  // value and differ only in the report.
  EXPECT_EQ(c.sum, checked.value.to_string());
  EXPECT_EQ(c.overflow, checked.overflow);
  EXPECT_EQ(overflow != 0, checked.overflow);
  EXPECT_EQ(c.a, a.to_string());  // operands untouched
  EXPECT_EQ(c.b, b.to_string());
}

INSTANTIATE_TEST_SUITE_P(Table, Int128SumTest, ::testing::ValuesIn(kSums));

TEST(Int128Wrapper, AddsBuiltInIntegersAndItself) {
  int128 x = Integer("1000");
  EXPECT_EQ("1001", (x + 1).to_string());
  // One object is both addend and target, so the operand must be read before the sum is stored.
  x += x;
  EXPECT_EQ("2000", x.to_string());
}

// ---- Division ---------------------------------------------------------------

struct DivisionCase {
  const char* dividend;
  const char* divisor;
  const char* quotient;
  const char* remainder;
  bool error;
};

// In each row without an error, quotient * divisor + remainder gives back the dividend: for -7 and
// 2, -3 * 2 + -1 = -7. Rounding down instead would give -4 and 1. The last row fails because 2^127
// is one more than the maximum.
const DivisionCase kDivisions[] = {
    {"7", "2", "3", "1", false},
    {"-7", "2", "-3", "-1", false},  // truncated; the dividend's sign
    {"7", "-2", "-3", "1", false},
    {"-7", "-2", "3", "-1", false},
    {"0", "5", "0", "0", false},
    {kMin, "1", kMin, "0", false},
    {kMax, kMin, "0", kMax, false},
    {kMin, "2", "-85070591730234615865843651857942052864", "0", false},
    // The minimum divided by -1: the minimum and 0, wrapped.
    {kMin, "-1", kMin, "0", true},
};

// A zero divisor, which / and % do not take: div() writes nothing, so both
// are the dividend.
const DivisionCase kZeroDivisions[] = {
    {"5", "0", "5", "5", true},
    {kMin, "0", kMin, kMin, true},
};

// There are two fixtures because every TEST_P of a fixture runs on all of its rows. Zero divisors
// may reach div() but not the / and % of OperatorsAgreeWithTheExport, so they get a fixture that
// has only the div() test.
class Int128DivisionTest : public ::testing::TestWithParam<DivisionCase> {};
class Int128CheckedDivisionTest
    : public ::testing::TestWithParam<DivisionCase> {};

void ExpectDivGivesBothAndTheError(const DivisionCase& c) {
  const int128 n = Integer(c.dividend), d = Integer(c.divisor);
  // The names bind by position: quotient, remainder, then error.
  const auto [quotient, remainder, error] = div(n, d);
  EXPECT_EQ(c.quotient, quotient.to_string());
  EXPECT_EQ(c.remainder, remainder.to_string());
  EXPECT_EQ(c.error, error);
  EXPECT_EQ(c.dividend, n.to_string());  // operands untouched
  EXPECT_EQ(c.divisor, d.to_string());
}

TEST_P(Int128DivisionTest, DivGivesBothAndTheError) {
  ExpectDivGivesBothAndTheError(GetParam());
}
TEST_P(Int128CheckedDivisionTest, DivGivesBothAndTheError) {
  ExpectDivGivesBothAndTheError(GetParam());
}

TEST_P(Int128DivisionTest, OperatorsAgreeWithTheExport) {
  const DivisionCase& c = GetParam();
  // The export on its own records, the remainder record starting as the
  // dividend as the wrapper's does.
  ::Int128 q = Int(c.dividend), r = Int(c.dividend);
  const ::Int128 rd = Int(c.divisor);
  // The row of the minimum and -1 returns 1 here but still fills both records, so the operators
  // can be compared with them in that case as well.
  EXPECT_EQ(c.error ? 1 : 0, Int128Div(&q, &rd, &r));

  const int128 n = Integer(c.dividend), d = Integer(c.divisor);
  EXPECT_EQ(Hex(q), Hex((n / d).raw()));
  EXPECT_EQ(Hex(r), Hex((n % d).raw()));
  int128 x = n;
  x /= d;
  EXPECT_EQ(c.quotient, x.to_string());
  // The division has replaced x with the quotient, so the dividend must be restored before taking
  // the remainder.
  x = n;
  x %= d;
  EXPECT_EQ(c.remainder, x.to_string());
}

INSTANTIATE_TEST_SUITE_P(Table, Int128DivisionTest,
                         ::testing::ValuesIn(kDivisions));
// Rows with a zero divisor belong only here; adding them to kDivisions would send them through the
// operators.
INSTANTIATE_TEST_SUITE_P(ZeroDivisor, Int128CheckedDivisionTest,
                         ::testing::ValuesIn(kZeroDivisions));

TEST(Int128Wrapper, DividesByBuiltInIntegersAndItself) {
  const int128 x = Integer("-17");
  EXPECT_EQ("-5", (x / 3).to_string());
  EXPECT_EQ("-2", (x % 3).to_string());
  int128 y = x;
  int128& same = y;  // one object as both operands
  // The divisor is the very object being overwritten, so it has to be read before the quotient is
  // stored.
  y /= same;
  EXPECT_EQ("1", y.to_string());
  // y is 1 after the division; it is set back to -17 so that the remainder is taken of the
  // original value.
  y = x;
  y %= same;
  EXPECT_EQ("0", y.to_string());
}

// ---- Comparison -------------------------------------------------------------

struct OrderCase128 {
  const char* a;
  const char* b;
  Ordering order;
};

// No row is unordered, since integers have no NaN. The pair 2^64 and 2^64 - 1 has low halves of
// zero and all ones, so the high half must be compared first; looking at the low half alone would
// reverse the order.
const OrderCase128 kOrders[] = {
    {"-1", "0", Ordering::less},  // signed, not unsigned, order
    {"0", "-1", Ordering::greater},
    {kMin, kMax, Ordering::less},
    {kMax, "18446744073709551616", Ordering::greater},
    {"18446744073709551616", "18446744073709551615", Ordering::greater},
    {"42", "42", Ordering::equal},
    {kMin, kMin, Ordering::equal},
};

class Int128OrderTest : public ::testing::TestWithParam<OrderCase128> {};

TEST_P(Int128OrderTest, CompareAndOperatorsAreInt128Compare) {
  const OrderCase128& c = GetParam();
  const int128 a = Integer(c.a), b = Integer(c.b);
  const int32_t c_order = Int128Compare(&a.raw(), &b.raw());
  // The export answers -1, 0 or 1 and the wrapper an Ordering; CompareResult maps the expected
  // ordering to the number, so one table row checks both.
  EXPECT_EQ(CompareResult(c.order), c_order);
  EXPECT_EQ(c.order, compare(a, b));
  ExpectOperatorsFollow(c.order, a, b);
}

INSTANTIATE_TEST_SUITE_P(Table, Int128OrderTest, ::testing::ValuesIn(kOrders));

TEST(Int128Wrapper, ComparesWithBuiltInIntegers) {
  EXPECT_TRUE(Integer("-3") == -3);
  EXPECT_TRUE(Integer("-3") < 0);
  // The operands are 2^64 and 2^64 - 1, neighbours on either side of the 64-bit limit; the
  // built-in one is converted implicitly.
  EXPECT_TRUE(Integer("18446744073709551616") >
              std::numeric_limits<uint64_t>::max());
}

// ---- Raw records ------------------------------------------------------------

TEST(Int128Wrapper, RawRecordsPassThroughBitForBit) {
  // The patterns are 0, -1, the minimum, and sixteen distinct bytes, of which the last would
  // reveal any reordering.
  const char* const kRecords[] = {
      "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
      "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF",
      "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 80",
      "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F",
  };
  for (const char* hex : kRecords) {
    SCOPED_TRACE(hex);
    const ::Int128 record = FromHex<::Int128>(hex);
    const int128 value = int128::from_raw(record);
    EXPECT_TRUE(SameBytes(record, value.raw()));
    // This holds only while the record is the first and sole content of an int128; another member,
    // or a virtual function, would break passing the object's bytes as a record.
    EXPECT_EQ(0, std::memcmp(&value, record.bytes, sizeof record));
    EXPECT_EQ(ToText(record), value.to_string());
  }
  int128 target;
  // On a non-const object raw() refers to the record itself, not to a copy, so what the export
  // writes becomes the value of target.
  Int128FromString(&target.raw(), "-2");
  EXPECT_EQ("-2", target.to_string());
}

}  // namespace
}  // namespace numvale::test
