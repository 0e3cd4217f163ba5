// numvale::decimal128 and numvale::decimal64: every operation against what
// the C export gives for the same operands, the NaN rule of compare() and
// of each comparison operator, the classification bits, and records that
// pass through the wrapper unchanged.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#include "wrapper/helpers.h"

namespace numvale::test {
namespace {

// ---- Construction -----------------------------------------------------------

TEST(Decfloat34Wrapper, DefaultIsTheZeroOfDecfloat34Zero) {
  constexpr decimal128 constant;  // a constant expression
  ::Decfloat34 zero;
  Decfloat34Zero(&zero);
  EXPECT_EQ(Hex(zero), Hex(constant.raw()));
  EXPECT_EQ(Hex(zero), Hex(decimal128().raw()));
  EXPECT_EQ("0", decimal128().to_string());
}

// Unsigned integers of up to 32 bits go through Decfloat34FromUInt32; the
// others, negative or wider, through their text.
template <typename Integer>
void ExpectFromInteger(Integer value, const char* text) {
  SCOPED_TRACE(text);
  ::Decfloat34 expected;
  if constexpr (std::is_unsigned_v<Integer> &&
                sizeof(Integer) <= sizeof(uint32_t)) {
    Decfloat34FromUInt32(&expected, value);
  } else {
    expected = Dec(text);
  }
  const decimal128 made(value);
  EXPECT_EQ(Hex(expected), Hex(made.raw()));
  EXPECT_EQ(text, made.to_string());
}

TEST(Decfloat34Wrapper, FromBuiltInIntegersExactly) {
  ExpectFromInteger(0u, "0");
  ExpectFromInteger(uint8_t{255}, "255");
  ExpectFromInteger(uint16_t{65535}, "65535");
  ExpectFromInteger(std::numeric_limits<uint32_t>::max(), "4294967295");
  // A signed argument keeps its sign instead of wrapping to 2^32 - n.
  ExpectFromInteger(-1, "-1");
  ExpectFromInteger(int16_t{-32768}, "-32768");
  ExpectFromInteger(std::numeric_limits<int32_t>::min(), "-2147483648");
  ExpectFromInteger(std::numeric_limits<int64_t>::min(),
                    "-9223372036854775808");
  ExpectFromInteger(std::numeric_limits<int64_t>::max(), "9223372036854775807");
  ExpectFromInteger(std::numeric_limits<uint64_t>::max(),
                    "18446744073709551615");
  ExpectFromInteger(uint64_t{1} << 32, "4294967296");
  ExpectFromInteger(0L, "0");
}

// Conversions that would lose a sign or a binary fraction do not compile;
// an integer never becomes a decimal without being named.
static_assert(!std::is_constructible_v<decimal128, bool>);
static_assert(!std::is_constructible_v<decimal128, double>);
static_assert(!std::is_convertible_v<int, decimal128>);
static_assert(!std::is_convertible_v<uint32_t, decimal128>);
static_assert(std::is_convertible_v<decimal64, decimal128>);
static_assert(!std::is_convertible_v<decimal128, decimal64>);

struct ParseCase {
  const char* text;
  uint32_t status;
  const char* value;  // scientific form of what was read
};

const ParseCase kParses[] = {
    {"2.50", 0, "2.50"},
    {"-0", 0, "-0"},
    {"sNaN", 0, "sNaN"},
    {"1E+6145", 0xA20, "Infinity"},  // Inexact|Overflow|Rounded
    {"1.00000000000000000000000000000000005", 0x820,
     "1.000000000000000000000000000000000"},  // Inexact|Rounded
    {"1E+6144", 0x400, "1.000000000000000000000000000000000E+6144"},  // Clamped
    {"1E-6176", 0x1000, "1E-6176"},  // Subnormal
    {"1E-6177", 0x3C20, "0E-6176"},  // ... and Underflow to zero
    // Not decimal text: a quiet NaN and Conversion_syntax.
    {"", 0x1, "NaN"},
    {" 1", 0x1, "NaN"},
    {"1.2.3", 0x1, "NaN"},
    {"NaN1234567890123456789012345678901234", 0x1, "NaN"},  // 34 digits
};

class Decfloat34ParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Decfloat34ParseTest, GivesTheRecordAndStatusOfTheExport) {
  const ParseCase& c = GetParam();
  ::Decfloat34 expected;
  const uint32_t expected_status = Decfloat34FromString(&expected, c.text);
  ASSERT_EQ(c.status, expected_status);

  const auto [value, valid, status] = decimal128::from_string(c.text);
  EXPECT_EQ(Hex(expected), Hex(value.raw()));
  EXPECT_EQ(c.status, status.bits());
  EXPECT_EQ(c.value, value.to_string());
  EXPECT_EQ((c.status & NUMVALE_CONVERSION_SYNTAX) == 0, valid);
}

// from_string takes NUL-terminated text only. An overload for std::string
// would read one holding a NUL ("1\0junk") only up to it, and report as
// valid text it never read; a caller that has a std::string passes c_str().
template <typename Value, typename = void>
struct ReadsStdString : std::false_type {};
template <typename Value>
struct ReadsStdString<Value, std::void_t<decltype(Value::from_string(
                                 std::declval<const std::string&>()))>>
    : std::true_type {};
static_assert(!ReadsStdString<decimal128>::value);
static_assert(!ReadsStdString<int128>::value);
static_assert(
    std::is_same_v<decltype(decimal128::from_string("1")), decimal128::Parsed>);

INSTANTIATE_TEST_SUITE_P(Table, Decfloat34ParseTest,
                         ::testing::ValuesIn(kParses));

// ---- Text -------------------------------------------------------------------

TEST(Decfloat34Wrapper, ToStringIsDecfloat34ToString) {
  const char* const kTexts[] = {"4.00", "-0", "1E+6111", "-Infinity", "sNaN12",
                                "0.000001",
                                // The longest scientific form: 42 characters.
                                "-1.234567890123456789012345678901234E-6143"};
  for (const char* text : kTexts) {
    SCOPED_TRACE(text);
    const ::Decfloat34 record = Dec(text);
    const decimal128 value = decimal128::from_raw(record);
    EXPECT_EQ(ToText(record), value.to_string());
    EXPECT_EQ(text, value.to_string());
  }
}

// ---- Arithmetic -------------------------------------------------------------

struct ArithmeticCase {
  const char* a;
  const char* b;
  const char* result;
};

using Export = int32_t(NUMVALE_CALL*)(::Decfloat34*, const ::Decfloat34*);

// The export applied to copies of the operands: the result to expect.
std::string CResult(Export operation, const ArithmeticCase& c) {
  ::Decfloat34 a = Dec(c.a);
  const ::Decfloat34 b = Dec(c.b);
  operation(&a, &b);
  return Hex(a);
}

const ArithmeticCase kSums[] = {
    {"2.50", "1.5", "4.00"},
    {"1.0", "1.00", "2.00"},  // the smaller exponent
    {"1E+34", "5", "1.000000000000000000000000000000000E+34"},  // half-even
    {"9.999999999999999999999999999999999E+6144", "1E+6111", "Infinity"},
    {"Infinity", "-Infinity", "NaN"},
    {"sNaN123", "1", "NaN123"},  // quieted, payload kept
};

const ArithmeticCase kQuotients[] = {
    {"1", "4", "0.25"}, {"1", "3", "0.3333333333333333333333333333333333"},
    {"-6", "2", "-3"},  {"1", "0", "Infinity"},
    {"0", "0", "NaN"},  {"1E-6176", "10", "0E-6176"},
};

class Decfloat34SumTest : public ::testing::TestWithParam<ArithmeticCase> {};
class Decfloat34QuotientTest : public ::testing::TestWithParam<ArithmeticCase> {
};

TEST_P(Decfloat34SumTest, PlusAndPlusAssignAreDecfloat34Add) {
  const ArithmeticCase& c = GetParam();
  const std::string expected = CResult(Decfloat34Add, c);
  const decimal128 a = Decimal(c.a), b = Decimal(c.b);
  const std::string b_before = Hex(b.raw());

  EXPECT_EQ(expected, Hex((a + b).raw()));
  EXPECT_EQ(c.result, (a + b).to_string());
  decimal128 sum = a;
  sum += b;
  EXPECT_EQ(expected, Hex(sum.raw()));
  EXPECT_EQ(b_before, Hex(b.raw()));
}

TEST_P(Decfloat34QuotientTest, DivideAndDivideAssignAreDecfloat34Div) {
  const ArithmeticCase& c = GetParam();
  const std::string expected = CResult(Decfloat34Div, c);
  const decimal128 a = Decimal(c.a), b = Decimal(c.b);
  const std::string b_before = Hex(b.raw());

  EXPECT_EQ(expected, Hex((a / b).raw()));
  EXPECT_EQ(c.result, (a / b).to_string());
  decimal128 quotient = a;
  quotient /= b;
  EXPECT_EQ(expected, Hex(quotient.raw()));
  EXPECT_EQ(b_before, Hex(b.raw()));
}

INSTANTIATE_TEST_SUITE_P(Table, Decfloat34SumTest, ::testing::ValuesIn(kSums));
INSTANTIATE_TEST_SUITE_P(Table, Decfloat34QuotientTest,
                         ::testing::ValuesIn(kQuotients));

// One object as both operands: the exports read before they write.
TEST(Decfloat34Wrapper, OneObjectAsBothOperands) {
  decimal128 x = Decimal("1.25");
  decimal128& same = x;  // x += x, without the warning of a self-assignment
  x += same;
  EXPECT_EQ("2.50", x.to_string());
  x /= same;
  EXPECT_EQ("1", x.to_string());
}

// ---- Comparison -------------------------------------------------------------

class Decfloat34OrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(Decfloat34OrderTest, CompareAndOperatorsFollowIeee) {
  const OrderCase& c = GetParam();
  const decimal128 a = Decimal(c.a), b = Decimal(c.b);
  EXPECT_EQ(c.order, compare(a, b));
  EXPECT_EQ(c.order, numvale::compare(a, b));

  // For a NaN the C export says 0, "equal": the wrapper must not.
  const ::Decfloat34 ra = Dec(c.a), rb = Dec(c.b);
  const int32_t c_order = Decfloat34Compare(&ra, &rb);
  EXPECT_EQ(CompareResult(c.order), c_order);

  ExpectOperatorsFollow(c.order, a, b);
}

INSTANTIATE_TEST_SUITE_P(Table, Decfloat34OrderTest,
                         ::testing::ValuesIn(kDecimalOrders));

TEST(Decfloat34Wrapper, NaNIsNotEqualToItself) {
  const decimal128 nan = Decimal("NaN");
  const decimal128& same = nan;
  EXPECT_FALSE(nan == same);
  EXPECT_TRUE(nan != same);
  EXPECT_EQ(Ordering::unordered, compare(nan, same));
}

// ---- Classification ---------------------------------------------------------

// Records, canonical and not, whose class the library's own text tells: the
// wrapper reads the combination field and sign bit as the library does.
const char* const kDecfloat34Records[] = {
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 7C",  // NaN
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 7E",  // sNaN
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 FC",  // -NaN
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 FE",  // -sNaN
    "A3 00 00 00 00 00 00 00 00 00 00 00 00 00 00 7D",  // NaN123, bit 120 set
    "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF 7F",  // sNaN, every bit
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 78",  // Infinity
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 F8",  // -Infinity
    "12 34 56 78 9A BC DE F0 12 34 56 78 9A BC DE 7B",  // Infinity, junk
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 08 22",  // 0
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 08 A2",  // -0
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 80",  // -0E-6176
    "01 00 00 00 00 00 00 00 00 00 00 00 00 00 08 22",  // 1
    "FF FC F3 CF 3F FF FC F3 CF 3F FF FC F3 CF FF 77",  // largest, 11101
    "FF FC F3 CF 3F FF FC F3 CF 3F FF FC F3 CF FF F7",  // its negative
    "FF 03 00 00 00 00 00 00 00 00 00 00 00 00 00 60",  // combination 11000
};

TEST(Decfloat34Wrapper, ClassificationAgreesWithTheLibrarysText) {
  for (const char* hex : kDecfloat34Records) {
    SCOPED_TRACE(hex);
    const decimal128 value = decimal128::from_raw(FromHex<::Decfloat34>(hex));
    const std::string text = ToText(value.raw());
    const bool nan = text.find("NaN") != std::string::npos;
    const bool infinite = text.find("Infinity") != std::string::npos;
    EXPECT_EQ(nan, value.is_nan()) << text;
    EXPECT_EQ(text.find("sNaN") != std::string::npos, value.is_signalling_nan())
        << text;
    EXPECT_EQ(infinite, value.is_infinite()) << text;
    EXPECT_EQ(!nan && !infinite, value.is_finite()) << text;
    EXPECT_EQ(text[0] == '-', value.is_signed()) << text;
  }
}

// ---- Raw records ------------------------------------------------------------

TEST(Decfloat34Wrapper, RawRecordsPassThroughBitForBit) {
  for (const char* hex : kDecfloat34Records) {
    SCOPED_TRACE(hex);
    const ::Decfloat34 record = FromHex<::Decfloat34>(hex);
    const decimal128 value = decimal128::from_raw(record);
    EXPECT_TRUE(SameBytes(record, value.raw()));
    decimal128 copy = value;
    EXPECT_TRUE(SameBytes(record, copy.raw()));
    // Same size and no padding: the bytes of the object are the record's.
    EXPECT_EQ(0, std::memcmp(&value, record.bytes, sizeof record));
  }
  // A C export can write straight into the wrapper's record.
  decimal128 target;
  Decfloat34FromString(&target.raw(), "-7.5");
  EXPECT_EQ("-7.5", target.to_string());
  EXPECT_EQ("75 00 00 00 00 00 00 00 00 00 00 00 00 C0 07 A2",
            Hex(target.raw()));
}

// ---- decimal64 --------------------------------------------------------------

constexpr uint64_t kOne64 = 0x2238000000000001;

TEST(Decimal64Wrapper, DefaultIsPositiveZero) {
  EXPECT_EQ(0x2238000000000000u, decimal64().bits());
  EXPECT_EQ("0", decimal128(decimal64()).to_string());
}

TEST(Decimal64Wrapper, BitsAreTheLittleEndianImage) {
  const decimal64 one = decimal64::from_bits(kOne64);
  EXPECT_EQ("01 00 00 00 00 00 38 22", Hex(one.raw()));
  EXPECT_EQ(kOne64, one.bits());
  EXPECT_EQ(kOne64, decimal64::from_raw(one.raw()).bits());
  static_assert(decimal64::from_bits(kOne64).bits() == kOne64);
}

struct Decimal64Case {
  uint64_t bits;
  const char* text;  // its widened value
};

const Decimal64Case kDecimal64s[] = {
    {0x2238000000000001, "1"},
    {0x2234000000000010, "1.0"},
    {0xA234000000000075, "-7.5"},
    {0xA238000000000000, "-0"},
    {0x77FCFF3FCFF3FCFF, "9.999999999999999E+384"},
    {0x0000000000000001, "1E-398"},
    {0x7800000000000000, "Infinity"},
    {0xF800000000000000, "-Infinity"},
    {0x7C00000000000000, "NaN"},
    {0x7E00000000000005, "sNaN5"},  // stays signalling
    {0xFC00000000000000, "-NaN"},
    {0x7BFFFFFFFFFFFFFF, "Infinity"},  // junk bits ignored
};

TEST(Decimal64Wrapper, WideningIsDecfloat16ToDecfloat34) {
  for (const Decimal64Case& c : kDecimal64s) {
    SCOPED_TRACE(c.text);
    const decimal64 narrow = decimal64::from_bits(c.bits);
    ::Decfloat34 expected;
    Decfloat16ToDecfloat34(&expected, &narrow.raw());
    const decimal128 wide = narrow;  // implicit: exact
    EXPECT_EQ(Hex(expected), Hex(wide.raw()));
    EXPECT_EQ(c.text, wide.to_string());
  }
}

TEST(Decimal64Wrapper, ClassificationAgreesWithTheWidenedText) {
  for (const Decimal64Case& c : kDecimal64s) {
    SCOPED_TRACE(c.text);
    const decimal64 value = decimal64::from_bits(c.bits);
    const std::string text = c.text;
    const bool nan = text.find("NaN") != std::string::npos;
    const bool infinite = text.find("Infinity") != std::string::npos;
    EXPECT_EQ(nan, value.is_nan());
    EXPECT_EQ(text.find("sNaN") != std::string::npos,
              value.is_signalling_nan());
    EXPECT_EQ(infinite, value.is_infinite());
    EXPECT_EQ(!nan && !infinite, value.is_finite());
    EXPECT_EQ(text[0] == '-', value.is_signed());
  }
}

struct Decimal64OrderCase {
  uint64_t a;
  uint64_t b;
  Ordering order;
};

const Decimal64OrderCase kDecimal64Orders[] = {
    {0x2238000000000001, 0x2238000000000002, Ordering::less},     // 1, 2
    {0x2238000000000001, 0x2234000000000010, Ordering::equal},    // 1, 1.0
    {0x2238000000000000, 0xA238000000000000, Ordering::equal},    // 0, -0
    {0xA234000000000075, 0x2238000000000000, Ordering::less},     // -7.5, 0
    {0x7800000000000000, 0x77FCFF3FCFF3FCFF, Ordering::greater},  // inf, max
    {0x7C00000000000000, 0x2238000000000001, Ordering::unordered},
    {0x2238000000000001, 0xFC00000000000000, Ordering::unordered},
    {0x7E00000000000000, 0x7E00000000000000, Ordering::unordered},
};

TEST(Decimal64Wrapper, CompareAndOperatorsFollowIeee) {
  for (const Decimal64OrderCase& c : kDecimal64Orders) {
    SCOPED_TRACE(testing::Message() << std::hex << c.a << " " << c.b);
    const decimal64 a = decimal64::from_bits(c.a),
                    b = decimal64::from_bits(c.b);
    EXPECT_EQ(c.order, compare(a, b));
    const int32_t c_order = Decimal64Compare(&a.raw(), &b.raw());
    EXPECT_EQ(CompareResult(c.order), c_order);

    ExpectOperatorsFollow(c.order, a, b);
  }
}

// A decimal64 against a decimal128 widens, exactly.
TEST(Decimal64Wrapper, ComparesWithDecfloat34ByWidening) {
  const decimal64 one = decimal64::from_bits(kOne64);
  EXPECT_TRUE(Decimal("1.000") == one);
  EXPECT_TRUE(one < Decimal("1.000000000000000000000000000000001"));
  EXPECT_FALSE(Decimal("NaN") == decimal64::from_bits(0x7C00000000000000));
}

}  // namespace
}  // namespace numvale::test
