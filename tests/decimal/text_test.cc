// Decimal text arithmetic (each text read as a Decfloat34 first, the sum
// written in engineering form) and Decimal64 comparison.
#include <gtest/gtest.h>

#include <string>

#include "support.h"

namespace numvale::test {
namespace {

// Runs tables of operands through DecimalAdd, DecimalCompare and Decimal64Compare and checks each
// result against a value written beside it. The two text functions take strings, which are read
// and rounded to 34 digits before the operation, while the Decimal64 cases start from raw bit
// patterns and so also reach encodings that differ in bits but not in value. DecimalAdd returns
// its sum in the caller's right-hand buffer, so its tests also watch the buffer's bounds and the
// case where both operands share it.
struct TextAddCase {
  std::string left;
  std::string right;
  std::string sum;
};

// Must be defined before kTextSums, which copies it during start-up. Adding 1 gives 10^34, which
// needs 35 digits and is rounded to 34.
const std::string k34Nines(34, '9');

// A sum takes the smaller exponent of its operands: 1 + 0.000 is 1.000. For output the exponent
// moves to a multiple of three: 5.0E+2 twice is 100 x 10^1, shown as 1.00E+3, and a zero with
// exponent 4 gets two decimals to reach 6, 0.00E+6. With NaNs, a signalling one wins over a quiet
// one and comes out quiet with its sign and payload, so NaN3 + sNaN7 is NaN7.
const TextAddCase kTextSums[] = {
    {"1.50", "2", "3.50"},
    {"0.1", "0.2", "0.3"},
    {"1", "0.000", "1.000"},
    {"1", "-1", "0"},
    {"-0", "-0", "-0"},
    {"-0", "0", "0"},
    // Engineering form: exponents shown are multiples of three.
    {"1E+3", "1E+3", "2E+3"},
    {"1E+4", "1E+4", "20E+3"},
    {"1E+1", "0E+1", "10"},
    {"5.0E+2", "5.0E+2", "1.00E+3"},
    {"0.000001", "0", "0.000001"},
    {"1E-7", "0", "100E-9"},
    {"0E+4", "0E+4", "0.00E+6"},
    {"0E+5", "0E+5", "0.0E+6"},
    {"0E+2", "0E+3", "0.0E+3"},
    {"0E-7", "0", "0.0E-6"},
    {k34Nines, "1", "10.00000000000000000000000000000000E+33"},
    // Texts are rounded half-even to 34 digits on reading.
    {"12345678901234567890123456789012345", "0",
     "12.34567890123456789012345678901234E+33"},
    // The longest text written, 42 characters.
    {"-1.234567890123456789012345678901234E-6143", "0",
     "-12.34567890123456789012345678901234E-6144"},
    {"-1E-6176", "0", "-10E-6177"},
    {"1E-6177", "0", "0.00E-6174"},      // reads as zero, exponent -6176
    {"1E+6145", "1", "Infinity"},        // reads as infinity
    {"9E+6144", "9E+6144", "Infinity"},  // the sum overflows
    {"1E+6145", "-1E+6145", "NaN"},
    {"Inf", "-1", "Infinity"},
    {"-inf", "-INFINITY", "-Infinity"},
    {"abc", "1", "NaN"},  // invalid text is a quiet NaN
    {"", "1", "NaN"},
    {"1", " 2", "NaN"},
    {"NaN12", "1", "NaN12"},
    {"1", "sNaN45", "NaN45"},
    {"-sNaN12", "NaN3", "-NaN12"},
    {"NaN3", "sNaN7", "NaN7"},
    {"abc", "-NaN8", "NaN"},  // invalid left text is the first quiet NaN
    {"1" + std::string(200, '0') + "E-200", "1" + std::string(60, '0'),
     "1.000000000000000000000000000000000E+60"},  // long texts
};

class DecimalAddTest : public ::testing::TestWithParam<TextAddCase> {};

TEST_P(DecimalAddTest, WritesTheSumOverTheRightText) {
  const TextAddCase& c = GetParam();
  // One byte more than the library may write; the '#' in that last byte shows whether a sum ran
  // past the limit.
  char right[NUMVALE_DECIMAL_TEXT_SIZE + 1];
  std::memset(right, '#', sizeof right);
  if (c.right.size() < NUMVALE_DECIMAL_TEXT_SIZE) {
    std::strcpy(right, c.right.c_str());
    EXPECT_EQ(right, DecimalAdd(c.left.c_str(), right));
    EXPECT_EQ(c.sum, std::string(right)) << c.left << " + " << c.right;
    EXPECT_EQ('#', right[NUMVALE_DECIMAL_TEXT_SIZE]);  // 43 bytes at most
  } else {
    // A right text longer than the buffer the library may write.
    std::string long_right = c.right;
    // Padding with NULs to at least 64 bytes leaves room for the terminator and for any sum: the
    // 61-character text of the table becomes 64 bytes.
    long_right.resize(std::max(long_right.size(), size_t{64}), '\0');
    DecimalAdd(c.left.c_str(), long_right.data());
    // Going through c_str() cuts the string at the sum's terminator; long_right itself still has
    // its full padded size.
    EXPECT_EQ(c.sum, std::string(long_right.c_str()));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, DecimalAddTest, ::testing::ValuesIn(kTextSums));

TEST(DecimalAdd, OneBufferForBothTexts) {
  // Both operands must be read before the result is written, or the second would be read from a
  // partly written sum.
  char buffer[NUMVALE_DECIMAL_TEXT_SIZE] = "2.5";
  EXPECT_EQ(buffer, DecimalAdd(buffer, buffer));
  EXPECT_STREQ("5.0", buffer);
}

TEST(DecimalAdd, LeavesTheLeftTextAlone) {
  const char left[] = "7.25";
  char right[NUMVALE_DECIMAL_TEXT_SIZE] = "1";
  DecimalAdd(left, right);
  EXPECT_STREQ("8.25", right);
  EXPECT_STREQ("7.25", left);
}

// An order of 0 means equal or unordered: a NaN on either side gives 0 too, so 0 alone does not
// prove that two values are equal.
struct TextCompareCase {
  const char* left;
  const char* right;
  int32_t order;
};

const TextCompareCase kTextOrders[] = {
    {"1", "2", -1},
    {"2", "1", 1},
    {"1.0", "1", 0},
    {"-0", "0", 0},
    {"1.0000000000000000000000000000000001", "1", 0},  // 35 digits, rounded
    {"1.000000000000000000000000000000001", "1", 1},   // 34 digits, exact
    {"1E-6177", "0", 0},                               // reads as zero
    {"1E+6145", "1E+7000", 0},                         // both read as infinity
    {"-Infinity", "-1E+6144", -1},
    {"Inf", "inf", 0},
    {"NaN", "1", 0},
    {"sNaN", "sNaN", 0},
    {"abc", "5", 0},  // invalid text counts as a NaN
    {"5", "", 0},
};

class DecimalCompareTest : public ::testing::TestWithParam<TextCompareCase> {};

TEST_P(DecimalCompareTest, OrdersTheValuesRead) {
  const TextCompareCase& c = GetParam();
  EXPECT_EQ(c.order, DecimalCompare(c.left, c.right))
      << c.left << " , " << c.right;
}

INSTANTIATE_TEST_SUITE_P(Table, DecimalCompareTest,
                         ::testing::ValuesIn(kTextOrders));

struct Decimal64CompareCase {
  uint64_t left;
  uint64_t right;
  int32_t order;
  const char* rule;
};

constexpr uint64_t kOne = 0x2238000000000001;           // 1
// Coefficient 10 with an exponent one lower than in kOne: the same value under different bits,
// which a bitwise comparison would tell apart.
constexpr uint64_t kOnePointZero = 0x2234000000000010;  // 1.0
constexpr uint64_t kTwo = 0x2238000000000002;
constexpr uint64_t kMostNegative = 0xF7FCFF3FCFF3FCFF;  // -9.99..9E+384
constexpr uint64_t kInfinity = 0x7800000000000000;
constexpr uint64_t kNaN = 0x7C00000000000000;
// The sign bit is set as well, yet the expected order is 0 and not -1, since a NaN's sign plays no
// part.
constexpr uint64_t kSignallingNaN = 0xFE000000000000A3;

const Decimal64CompareCase kDecimal64Orders[] = {
    {kOnePointZero, kOne, 0, "1.0 = 1"},
    {0xA238000000000000, 0x2238000000000000, 0, "-0 = 0"},
    {0x0000000000000000, 0x43FC000000000000, 0, "zeros of any exponent"},
    {kOne, kTwo, -1, "1 < 2"},
    {kTwo, kOne, 1, "2 > 1"},
    {0x0000000000000001, 0, 1, "smallest subnormal > 0"},
    {0xF800000000000000, kMostNegative, -1, "-Inf < most negative"},
    {kInfinity, kInfinity, 0, "Inf = Inf"},
    {kInfinity, 0x77FCFF3FCFF3FCFF, 1, "Inf > largest"},
    {0x22380000000003FF, 0x22380000000000FF, 0, "non-canonical 999 = 999"},
    {0x7BFFFFFFFFFFFFFF, kInfinity, 0, "junk bits of an infinity"},
    {kNaN, kOne, 0, "NaN on the left"},
    {kOne, kSignallingNaN, 0, "sNaN on the right"},
    {kNaN, kSignallingNaN, 0, "both NaNs"},
    {kSignallingNaN, kInfinity, 0, "sNaN against infinity"},
};

class Decimal64CompareTest
    : public ::testing::TestWithParam<Decimal64CompareCase> {};

TEST_P(Decimal64CompareTest, OrdersByValue) {
  const Decimal64CompareCase& c = GetParam();
  const Decimal64 left = Decfloat16Bits(c.left);
  const Decimal64 right = Decfloat16Bits(c.right);
  EXPECT_EQ(c.order, Decimal64Compare(&left, &right)) << c.rule;
  // Swapping the operands must flip the sign, so a row checks both directions; rows of 0, NaNs
  // included, must stay 0.
  EXPECT_EQ(-c.order, Decimal64Compare(&right, &left)) << c.rule;
}

INSTANTIATE_TEST_SUITE_P(Table, Decimal64CompareTest,
                         ::testing::ValuesIn(kDecimal64Orders));

TEST(Decimal64Compare, OneRecordForBoth) {
  for (uint64_t bits : {kOne, kInfinity, kNaN}) {
    const Decimal64 record = Decfloat16Bits(bits);
    // Both pointers are the same here. The NaN gives 0 because it is unordered, the other two
    // because they equal themselves.
    EXPECT_EQ(0, Decimal64Compare(&record, &record));
  }
}

}  // namespace
}  // namespace numvale::test
