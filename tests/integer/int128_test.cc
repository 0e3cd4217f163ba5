// Unit tests of the value types behind the exports: every operation on the
// portable type and, where the compiler has one, the native type.
#include "integer/int128.h"
#include "integer/int128_text.h"

#include <stdint.h>

#include <cstring>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "records.h"
#include "value_types.h"

namespace numvale::integer {
namespace {

using test::kAllOnes;
using test::kSignBit;

// Every table in these tests writes a 128-bit value as this pair, high half first, so one table
// can drive each type in the suite's list. Signed values appear as two's complement: -1 is
// {kAllOnes, kAllOnes}, and the minimum is {kSignBit, 0}.
struct Halves {
  uint64_t high, low;
};

template <class T>
class ValueTypeTest : public ::testing::Test {
 protected:
  static T Make(Halves h) { return T(h.high, h.low); }
  // The halves are compared separately, and without stopping, so one failure shows whether the low
  // half, the high half or both went wrong, as when a carry is lost between them.
  static void ExpectHalves(T x, Halves h, const std::string& what) {
    EXPECT_EQ(x.high(), h.high) << what;
    EXPECT_EQ(x.low(), h.low) << what;
  }
};

// This must come before the first TYPED_TEST: each test body below is then built once per listed
// type. The fixture is a dependent base there, hence the this-> before its helpers.
TYPED_TEST_SUITE(ValueTypeTest, test::ValueTypes, test::ValueTypeNames);

TYPED_TEST(ValueTypeTest, LoadsAndStoresLittleEndianAtAnyAlignment) {
  // The spare byte lets the 16-byte value start at offset 1 rather than at the array's own start.
  // Byte 0 is left unset and is never read.
  unsigned char buffer[17];
  for (int i = 0; i < 16; ++i) buffer[1 + i] = static_cast<unsigned char>(i);
  const TypeParam x = Load<TypeParam>(buffer + 1);
  // Byte i holds the number i, so the lowest address (0x00) must end up at the bottom of the low
  // half and the highest (0x0f) at the top of the high half.
  this->ExpectHalves(x, {0x0f0e0d0c0b0a0908, 0x0706050403020100}, "load");
  unsigned char out[17] = {};
  Store(x, out + 1);
  EXPECT_EQ(std::memcmp(out + 1, buffer + 1, 16), 0);
  // The byte before the destination must keep its zero, which shows that the store did not start
  // early.
  EXPECT_EQ(out[0], 0);
}

TEST(WideMultiply, Gives128Bits) {
  struct Case {
    uint64_t a, b;
    Halves product;
  };
  // The last row is 10^19 * 10 = 10^20 = 5 * 2^64 + 0x6bc75e2d63100000. The fourth stays just
  // inside the low half, and the third just leaves it.
  const Case kCases[] = {
      {0, kAllOnes, {0, 0}},
      {kAllOnes, kAllOnes, {0xfffffffffffffffe, 1}},
      {0x100000000, 0x100000000, {1, 0}},
      {0xffffffff, 0xffffffff, {0, 0xfffffffe00000001}},
      {10000000000000000000u, 10, {5, 0x6bc75e2d63100000}},
  };
  for (const Case& c : kCases) {
    const wide::U128 product = wide::MulWide(c.a, c.b);
    EXPECT_EQ(product.hi, c.product.high) << c.a << " * " << c.b;
    EXPECT_EQ(product.lo, c.product.low) << c.a << " * " << c.b;
  }
}

TYPED_TEST(ValueTypeTest, AddsWithSignedOverflowFlag) {
  struct Case {
    Halves a, b, sum;
    bool overflow;
  };
  // The flag means signed overflow, not a carry out of the top bit: -1 + 1 carries out and yet
  // reports false, while maximum + 1 reports true. The sum is checked in both cases, so an
  // overflowing addition must still deliver the wrapped result.
  const Case kCases[] = {
      {{0, kAllOnes}, {0, 1}, {1, 0}, false},
      {{kAllOnes, kAllOnes}, {0, 1}, {0, 0}, false},
      {{~kSignBit, kAllOnes}, {0, 1}, {kSignBit, 0}, true},
      {{kSignBit, 0}, {kAllOnes, kAllOnes}, {~kSignBit, kAllOnes}, true},
      {{kSignBit, 0}, {~kSignBit, kAllOnes}, {kAllOnes, kAllOnes}, false},
  };
  for (const Case& c : kCases) {
    TypeParam sum;
    EXPECT_EQ(AddOverflows(this->Make(c.a), this->Make(c.b), &sum), c.overflow);
    this->ExpectHalves(sum, c.sum, "sum");
  }
}

TYPED_TEST(ValueTypeTest, NegatesAndComparesSigned) {
  this->ExpectHalves(-TypeParam(0, 1), {kAllOnes, kAllOnes}, "-1");
  this->ExpectHalves(-TypeParam(1, 0), {kAllOnes, 0}, "-2^64");
  // The minimum has no positive counterpart in 128 bits, so negating it must wrap back to the
  // minimum.
  this->ExpectHalves(-TypeParam(kSignBit, 0), {kSignBit, 0}, "-min");
  this->ExpectHalves(-TypeParam(0, 0), {0, 0}, "-0");
  struct Case {
    Halves a, b;
    int order;
  };
  // Only the high half carries a sign. {0, kSignBit} is 2^63 and must rank above 1, so the low
  // halves have to be compared as unsigned.
  const Case kCases[] = {
      {{kAllOnes, kAllOnes}, {0, 0}, -1},
      {{kSignBit, 0}, {~kSignBit, kAllOnes}, -1},
      {{0, kSignBit}, {0, 1}, 1},
      {{1, 0}, {0, kAllOnes}, 1},
      {{5, 6}, {5, 6}, 0},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Compare(this->Make(c.a), this->Make(c.b)), c.order);
    EXPECT_EQ(Compare(this->Make(c.b), this->Make(c.a)), -c.order);
  }
}

TYPED_TEST(ValueTypeTest, DividesUnsignedBitPatterns) {
  struct Case {
    Halves dividend, divisor, quotient, remainder;
  };
  // Operands here are unsigned: {kAllOnes, kAllOnes} is 2^128 - 1, not -1. The row dividing by {1,
  // 1} can be checked by hand: with the divisor 2^64 + 1, the quotient is the dividend's high half
  // and the remainder is low minus high, 0xfedcba0987654321 - 0x1234567890abcdef =
  // 0xeca86390f6b97532.
  const Case kCases[] = {
      // Estimated quotient limbs too large (once, twice), fixed before the
      // subtraction.
      {{0x0000000080000000, 0xfffffffe00000000},
       {0x0000000000000000, 0x80000000ffffffff},
       {0x0000000000000000, 0x00000000ffffffff},
       {0x0000000000000000, 0x7fffffffffffffff}},
      {{0x7fffffff7fffffff, 0x00000003fffffffe},
       {0x0000000000000000, 0x20000000fffffffe},
       {0x0000000000000003, 0xffffffdc00000157},
       {0x0000000000000000, 0x1ffffe65000002ac}},
      // Still one too large after that: the divisor is added back.
      {{0x0000000080000000, 0x0000000000000003},
       {0x0000000020000000, 0x0000000000000001},
       {0x0000000000000000, 0x0000000000000003},
       {0x0000000020000000, 0x0000000000000000}},
      {{0x7fffffff80000000, 0x0000000000000000},
       {0x0000000080000000, 0x0000000000000001},
       {0x0000000000000000, 0x00000000fffffffe},
       {0x000000007fffffff, 0xffffffff00000002}},
      {{0x8000000000000000, 0xfffffffe00000000},
       {0x0000000080000000, 0x00000000ffffffff},
       {0x0000000000000000, 0x00000000ffffffff},
       {0x000000007fffffff, 0xffffffffffffffff}},
      // Divisors of one to four limbs under the largest dividend.
      {{kAllOnes, kAllOnes},
       {0, 7},
       {0x2492492492492492, 0x4924924924924924},
       {0, 3}},
      {{kAllOnes, kAllOnes},
       {0, 0xffffffff},
       {0x0000000100000001, 0x0000000100000001},
       {0, 0}},
      {{kAllOnes, kAllOnes}, {0, kAllOnes}, {1, 1}, {0, 0}},
      {{kAllOnes, kAllOnes}, {1, 1}, {0, kAllOnes}, {0, 0}},
      {{kAllOnes, kAllOnes},
       {0xffffffff, kAllOnes},
       {0, 0x100000000},
       {0, 0xffffffff}},
      {{kAllOnes, kAllOnes}, {kAllOnes, kAllOnes - 1}, {0, 1}, {0, 1}},
      {{kAllOnes, kAllOnes}, {kSignBit, 0}, {0, 1}, {~kSignBit, kAllOnes}},
      {{0x1234567890abcdef, 0xfedcba0987654321},
       {1, 1},
       {0, 0x1234567890abcdef},
       {0, 0xeca86390f6b97532}},
      {{1, 5}, {1, 5}, {0, 1}, {0, 0}},
      {{0, 12345}, {0x0000001000000000, 0}, {0, 0}, {0, 12345}},
      {{0, 0xfffffffff}, {0, 0x10}, {0, 0xffffffff}, {0, 0xf}},
  };
  for (const Case& c : kCases) {
    TypeParam q, r;
    // The results arrive through a callback, not through pointers. The checks below rely on it
    // having run before the call returns.
    TypeParam::UnsignedDivMod(
        this->Make(c.dividend), this->Make(c.divisor),
        [&q, &r](TypeParam quotient, TypeParam remainder) {
          q = quotient;
          r = remainder;
        });
    this->ExpectHalves(q, c.quotient, "quotient");
    this->ExpectHalves(r, c.remainder, "remainder");
  }
}

TYPED_TEST(ValueTypeTest, DividesSignedTowardZero) {
  struct Case {
    Halves dividend, divisor, quotient, remainder;
  };
  const Halves kMinusSeven = {kAllOnes, kAllOnes - 6};
  // The remainder takes the dividend's sign: 7 / -2 gives -3 and 1, while -7 / 2 gives -3 and -1.
  // The minimum divided by -1 would be 2^127, which does not fit, so the quotient wraps to the
  // minimum with remainder 0.
  const Case kCases[] = {
      {{0, 7}, {kAllOnes, kAllOnes - 1}, {kAllOnes, kAllOnes - 2}, {0, 1}},
      {kMinusSeven, {0, 2}, {kAllOnes, kAllOnes - 2}, {kAllOnes, kAllOnes}},
      {kMinusSeven, {kAllOnes, kAllOnes - 1}, {0, 3}, {kAllOnes, kAllOnes}},
      {{kSignBit, 0}, {kAllOnes, kAllOnes}, {kSignBit, 0}, {0, 0}},
      {{kSignBit, 0}, {kSignBit, 0}, {0, 1}, {0, 0}},
      {{0, 5}, {kSignBit, 0}, {0, 0}, {0, 5}},
  };
  for (const Case& c : kCases) {
    TypeParam q, r;
    DivMod(this->Make(c.dividend), this->Make(c.divisor), &q, &r);
    this->ExpectHalves(q, c.quotient, "quotient");
    this->ExpectHalves(r, c.remainder, "remainder");
  }
}

TYPED_TEST(ValueTypeTest, FormatsAndParsesEveryChunkLayout) {
  struct Case {
    Halves value;
    const char* text;
  };
  // The values sit at changes of length. 10^38 + 1 has 37 zeros between its two ones, which a
  // formatter working in pieces loses if it does not pad the inner ones.
  const Case kCases[] = {
      {{0, 0}, "0"},
      {{kAllOnes, kAllOnes}, "-1"},
      {{0, 10000000000000000000u}, "10000000000000000000"},
      {{0, kAllOnes}, "18446744073709551615"},
      {{1, 0}, "18446744073709551616"},
      {{0x4b3b4ca85a86c47a, 0x098a223fffffffff},
       "99999999999999999999999999999999999999"},
      {{0x4b3b4ca85a86c47a, 0x098a224000000001},
       "100000000000000000000000000000000000001"},
      {{~kSignBit, kAllOnes}, "170141183460469231731687303715884105727"},
      {{kSignBit, 0}, "-170141183460469231731687303715884105728"},
  };
  for (const Case& c : kCases) {
    // No room is set aside for a terminator: the returned length alone says where the text ends.
    char text[kMaxTextLength];
    const int n = Format(this->Make(c.value), text);
    EXPECT_EQ(std::string(text, static_cast<size_t>(n)), c.text);
    TypeParam back;
    // Parsing reads the table's text, not the formatted output, so a fault in one direction cannot
    // hide a fault in the other.
    EXPECT_TRUE(Parse(c.text, &back)) << c.text;
    this->ExpectHalves(back, c.value, c.text);
  }
}

TYPED_TEST(ValueTypeTest, ParsesOutOfRangeTextToItsLowBits) {
  struct Case {
    const char* text;
    Halves value;
  };
  // A failed parse still stores a value. For the negative row it is the magnitude 2^128 - 1, not
  // negated. In the 44-digit row reading ends once the value reaches 2^128, so the expected halves
  // are the low bits of the first 40 digits only. Text without a digit gives zero.
  const Case kCases[] = {
      {"170141183460469231731687303715884105728", {kSignBit, 0}},
      {"-340282366920938463463374607431768211455", {kAllOnes, kAllOnes}},
      {"340282366920938463463374607431768211456", {0, 0}},
      {"999999999999999999999999999999999999999",
       {0xf050fe938943acc4, 0x5f65567fffffffff}},
      {"12345678901234567890123456789012345678901234",
       {0xa0c92075c0dbf3b8, 0xacbc5f96ce3f0ad2}},
      {"x1", {0, 0}},
  };
  for (const Case& c : kCases) {
    TypeParam value;
    EXPECT_FALSE(Parse(c.text, &value)) << c.text;
    this->ExpectHalves(value, c.value, c.text);
  }
}

// The 64-bit division 32-bit targets build from 32-bit steps, against the
// compiler's: divisors of one word and of two, at every normalization
// shift, with the correction after the estimate taken and not.
TEST(WideDivision, SixtyFourBitsInWordsMatchesTheCompilers) {
  std::vector<uint64_t> values = {1,
                                  2,
                                  3,
                                  0xffffffff,
                                  0x100000000,
                                  0x100000001,
                                  kAllOnes,
                                  kAllOnes - 1,
                                  kSignBit,
                                  kSignBit - 1,
                                  kSignBit + 1,
                                  10000000000000000000u};
  for (int shift = 0; shift < 64; ++shift) {
    values.push_back(uint64_t{1} << shift);
    // Every value also serves as a divisor, so shift 0 must add 1 to avoid a zero. Shift 4 gives
    // 16 above and 15 here.
    values.push_back((uint64_t{1} << shift) - 1 + (shift == 0));
    // The constant's top bit is set, so each shift leaves exactly 64 - shift significant bits,
    // down to 1 at shift 63.
    values.push_back(0x9e3779b97f4a7c15u >> shift);
  }
  uint64_t state = 0x243f6a8885a308d3u;
  for (int i = 0; i < 2000; ++i) {
    // Unsigned arithmetic wraps modulo 2^64, and the fixed start makes each run test the same
    // values.
    state = state * 6364136223846793005u + 1442695040888963407u;
    // Shifting by the state's low six bits varies the length, so short operands turn up as well as
    // full ones. The result can be zero, which the next line replaces with 1.
    const uint64_t value = state >> (state % 64);
    values.push_back(value != 0 ? value : 1);
  }
  // All pairs are tried: 12 + 192 + 2000 = 2204 values, about 4.9 million divisions. The
  // assertions stop at the first mismatch instead of reporting each one.
  for (const uint64_t n : values) {
    for (const uint64_t d : values) {
      uint64_t remainder = 0;
      const uint64_t quotient = wide::Divide64InWords(n, d, &remainder);
      ASSERT_EQ(quotient, n / d) << n << " / " << d;
      ASSERT_EQ(remainder, n % d) << n << " % " << d;
    }
  }
}

}  // namespace
}  // namespace numvale::integer
