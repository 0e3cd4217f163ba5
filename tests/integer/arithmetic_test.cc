// Int128Add, Int128Div and Int128Compare through the exported functions.
#include <stdint.h>

#include <cstring>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "numvale.h"
#include "records.h"

namespace numvale::test {
namespace {

// Checks signed 128-bit addition, division and comparison through the exported functions, using
// tables of edge values and one property test. Int128Add leaves the sum in its second record, and
// Int128Div leaves the quotient in the dividend's record and the remainder in the third, so those
// tests work on local copies and compare them with the untouched originals. The returned status is
// checked apart from the stored bits, because an overflowing sum is still stored, wrapped. The
// property test has no table of answers: it rebuilds each dividend with Times and Int128Add, so a
// broken Int128Add would make it fail too.
const Int128 kZero = Record(0, 0);
const Int128 kOne = Record(0, 1);
const Int128 kMinusOne = Record(kAllOnes, kAllOnes);
const Int128 kMin = Record(kSignBit, 0);
const Int128 kMax = Record(~kSignBit, kAllOnes);

// Two's complement negation: invert both halves and add one. The one carries into the high half
// only when the low half is zero, since only then does ~low + 1 wrap to 0. For Record(1, 0) the
// result is (kAllOnes, 0), which is -2^64. Zero and kMin each come back unchanged.
Int128 Negated(const Int128& x) {
  const uint64_t low = Low(x);
  return Record(~High(x) + (low == 0 ? 1 : 0), ~low + 1);
}

// Records are little-endian, so byte 15 is the most significant one and its top bit is the sign.
bool IsNegative(const Int128& x) { return (x.bytes[15] & 0x80) != 0; }

// |x| as an unsigned (high, low) pair; |min| is 2^127.
std::pair<uint64_t, uint64_t> Magnitude(const Int128& x) {
  // Negating kMin gives the same bits, and reading them as unsigned halves gives the right
  // magnitude, so no special case is needed. The pair puts the high half first because std::pair
  // compares its first member first, which makes EXPECT_LT order magnitudes numerically.
  const Int128 m = IsNegative(x) ? Negated(x) : x;
  return {High(m), Low(m)};
}

// a * b wrapped to 128 bits, schoolbook on 32-bit words.
Int128 Times(const Int128& a, const Int128& b) {
  // Words run from least to most significant, so x[i] * y[j] belongs at word i + j. Signed
  // operands need no special handling, because the low 128 bits of a two's complement product are
  // the same as for the unsigned one.
  const uint64_t x[4] = {Low(a) & 0xFFFFFFFFu, Low(a) >> 32,
                         High(a) & 0xFFFFFFFFu, High(a) >> 32};
  const uint64_t y[4] = {Low(b) & 0xFFFFFFFFu, Low(b) >> 32,
                         High(b) & 0xFFFFFFFFu, High(b) >> 32};
  uint64_t z[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    uint64_t carry = 0;
    // Words at position 4 and above are multiples of 2^128, so stopping at i + j < 4 and dropping
    // the last carry is what wraps the product.
    for (int j = 0; i + j < 4; ++j) {
      // This cannot overflow 64 bits: with every operand at 2^32 - 1, the product plus the two
      // addends is exactly 2^64 - 1.
      const uint64_t t = x[i] * y[j] + z[i + j] + carry;
      z[i + j] = t & 0xFFFFFFFFu;
      carry = t >> 32;
    }
  }
  return Record((z[3] << 32) | z[2], (z[1] << 32) | z[0]);
}

// ---- Int128Add --------------------------------------------------------

TEST(Int128AddTest, WrapsAndFlagsSignedOverflow) {
  struct Case {
    Int128 a, b, sum;
    int32_t overflow;
  };
  // The flag reports signed overflow, not a carry out of bit 127: -1 + 1 carries out and is still
  // 0 with no overflow, while kMax + 1 carries nothing out and overflows to kMin. The rows with
  // 0xffffffff and kAllOnes push a carry across the 32-bit and 64-bit boundaries.
  const Case kCases[] = {
      {kOne, kOne, Record(0, 2), 0},
      {kMinusOne, kOne, kZero, 0},
      {kMinusOne, kMinusOne, Record(kAllOnes, kAllOnes - 1), 0},
      {kMax, kMin, kMinusOne, 0},
      {kMax, kZero, kMax, 0},
      {Negated(kMax), kMinusOne, kMin, 0},
      {Record(0, 0xffffffff), kOne, Record(0, uint64_t{1} << 32), 0},
      {Record(0, kAllOnes), kOne, Record(1, 0), 0},
      {Record(0, kAllOnes), Record(0, kAllOnes), Record(1, kAllOnes - 1), 0},
      {kMax, kOne, kMin, 1},
      {kMax, kMax, Record(kAllOnes, kAllOnes - 1), 1},
      {kMin, kMinusOne, kMax, 1},
      {kMin, kMin, kZero, 1},
      {Negated(kMax), Record(kAllOnes, kAllOnes - 1), kMax, 1},
      {Record(0x4000000000000000, 0), Record(0x4000000000000000, 0), kMin, 1},
  };
  for (const Case& c : kCases) {
    // Each row runs in both orders, since the sum and the flag must not depend on which addend is
    // overwritten. The first pair names its type so that the second braced pair can take the same
    // one.
    for (const auto& [first, second] : {std::pair{c.a, c.b}, {c.b, c.a}}) {
      const Int128 a = first;
      Int128 b = second;
      EXPECT_EQ(Int128Add(&a, &b), c.overflow) << first << " + " << second;
      EXPECT_EQ(b, c.sum) << first << " + " << second;
      // Only the second record may change; the first is an input.
      EXPECT_EQ(a, first) << "the first addend was written";
    }
  }
}

TEST(Int128AddTest, OneRecordForBothAddendsDoublesIt) {
  struct Case {
    Int128 x, doubled;
    int32_t overflow;
  };
  // With one record in both roles, the sum must not be written over a half that is still to be
  // read. Doubling 2^63, the third row, shows it: the low half becomes 0 and its carry must still
  // reach the high half, giving Record(1, 0).
  const Case kCases[] = {
      {Record(0, 5), Record(0, 10), 0},
      {kMinusOne, Record(kAllOnes, kAllOnes - 1), 0},
      {Record(0, kSignBit), Record(1, 0), 0},
      {kMax, Record(kAllOnes, kAllOnes - 1), 1},
      {kMin, kZero, 1},
  };
  for (const Case& c : kCases) {
    Int128 x = c.x;
    EXPECT_EQ(Int128Add(&x, &x), c.overflow) << c.x;
    EXPECT_EQ(x, c.doubled) << c.x;
  }
}

// ---- Int128Div --------------------------------------------------------

TEST(Int128DivTest, TruncatesTowardZero) {
  struct Case {
    const char *dividend, *divisor, *quotient, *remainder;
  };
  // The remainder takes the sign of the dividend, whatever the divisor's sign: -7 / 2 is -3
  // remainder -1, and 7 / -2 is -3 remainder 1. A dividend smaller in magnitude than its divisor
  // gives quotient 0 and comes back whole as the remainder, as 5 divided by the minimum does.
  const Case kCases[] = {
      {"7", "2", "3", "1"},
      {"-7", "2", "-3", "-1"},
      {"7", "-2", "-3", "1"},
      {"-7", "-2", "3", "-1"},
      {"-1", "2", "0", "-1"},
      {"6", "-3", "-2", "0"},
      {"0", "-7", "0", "0"},
      {"-170141183460469231731687303715884105728", "1",
       "-170141183460469231731687303715884105728", "0"},
      {"-170141183460469231731687303715884105728",
       "-170141183460469231731687303715884105728", "1", "0"},
      {"-170141183460469231731687303715884105728", "3",
       "-56713727820156410577229101238628035242", "-2"},
      {"5", "-170141183460469231731687303715884105728", "0", "5"},
      {"-5", "-170141183460469231731687303715884105728", "0", "-5"},
      {"170141183460469231731687303715884105727",
       "-170141183460469231731687303715884105728", "0",
       "170141183460469231731687303715884105727"},
      {"-170141183460469231731687303715884105728",
       "170141183460469231731687303715884105727", "-1", "-1"},
      {"170141183460469231731687303715884105727", "-1",
       "-170141183460469231731687303715884105727", "0"},
      {"-170141183460469231731687303715884105728", "18446744073709551616",
       "-9223372036854775808", "0"},
      {"-170141183460469231731687303715884105728", "-18446744073709551617",
       "9223372036854775807", "-9223372036854775809"},
      {"170141183460469231731687303715884105727", "4294967295",
       "39614081266355540835774234624", "2147483647"},
      {"170141183460469231731687303715884105727",
       "79228162514264337593543950337", "2147483647",
       "79228162514264337591396466688"},
      {"168628817385265060801630348993838290567",
       "42607145154661183429204032152", "3957759121",
       "29633806420044032974283032175"},
      {"-168628817385265060801630348993838290567",
       "170141183460469231731687303715884105726", "0",
       "-168628817385265060801630348993838290567"},
      // Quotient digits that the first estimate gets wrong.
      {"170141183420855150474555134919112130560",
       "39614081257132168796771975169", "4294967294",
       "39614081257132168792477007874"},
      {"39614081257132168796771975171", "-9903520314283042199192993793", "-3",
       "9903520314283042199192993792"},
  };
  for (const Case& c : kCases) {
    // The dividend is not const because its record receives the quotient; from the call on, n is
    // the quotient.
    Int128 n = ReadInRange(c.dividend);
    const Int128 d = ReadInRange(c.divisor);
    Int128 r;
    EXPECT_EQ(Int128Div(&n, &d, &r), 0) << c.dividend << " / " << c.divisor;
    EXPECT_EQ(ToText(n), c.quotient) << c.dividend << " / " << c.divisor;
    EXPECT_EQ(ToText(r), c.remainder) << c.dividend << " / " << c.divisor;
    EXPECT_EQ(d, ReadInRange(c.divisor)) << "the divisor was written";
  }
}

TEST(Int128DivTest, QuotientTimesDivisorPlusRemainderIsTheDividend) {
  // Divisors of one to four 32-bit words, just below, at and above each
  // word boundary; dividends of every size; both signs of each.
  const Int128 kDivisors[] = {
      Record(0, 3),
      Record(0, 0xffffffff),
      Record(0, 0x100000000),
      Record(0, 0x100000001),
      Record(0, kAllOnes),
      Record(1, 0),
      Record(1, 1),
      Record(0xffffffff, kAllOnes),
      Record(0x100000000, 0),
      Record(0x100000000, 1),
      Record(0x89abcdef, 0x01234567fedcba98),
      Record(0x7fffffffffffffff, 0xfffffffffffffffe),
      kMax,
  };
  const Int128 kDividends[] = {
      kMax,
      kMin,
      Record(0x1234567890abcdef, 0xfedcba0987654321),
      Record(0x7edcba98, 0x76543210f0e1d2c3),
      Record(0x100000000, 0),
      Record(0xffffffff, kAllOnes),
      Record(0, 0x8000000000000001),
      Record(0, 0x12345678),
  };
  std::vector<std::pair<Int128, Int128>> cases;
  for (const Int128& d : kDivisors) {
    for (const Int128& n : kDividends) {
      for (const Int128& divisor : {d, Negated(d)}) {
        cases.push_back({n, divisor});
        // Negating kMin gives kMin again, so without this test the same case would be added twice.
        if (!(n == kMin)) cases.push_back({Negated(n), divisor});
      }
    }
    // Dividend and divisor equal or nearly equal in magnitude.
    Int128 below = d, above = d;
    Int128 minus_one = kMinusOne, one = kOne;
    // Gives d - 1 and d + 1, so quotients change between 0 and 1 right at the divisor: for 3, the
    // dividends are 2, 3 and 4. The status is ignored because kMax + 1 wraps to kMin, which is a
    // usable dividend.
    Int128Add(&minus_one, &below);
    Int128Add(&one, &above);
    for (const Int128& n : {d, below, above}) {
      cases.push_back({n, d});
      cases.push_back({Negated(n), d});
      cases.push_back({n, Negated(d)});
    }
  }
  for (const auto& [dividend, divisor] : cases) {
    Int128 q = dividend, r;
    ASSERT_EQ(Int128Div(&q, &divisor, &r), 0) << dividend << " / " << divisor;
    // Computes q * divisor + r, with the sum landing in back. Matching the dividend is not enough
    // by itself, as a quotient one too small with a remainder one divisor too large would also
    // match; the sign and size checks below rule that out.
    Int128 back = Times(q, divisor);
    Int128Add(&r, &back);
    EXPECT_EQ(back, dividend) << dividend << " / " << divisor;
    // A zero remainder has no sign to compare: -6 / 3 leaves 0, which IsNegative reports as not
    // negative although the dividend is.
    if (!(r == kZero)) {
      EXPECT_EQ(IsNegative(r), IsNegative(dividend))
          << dividend << " / " << divisor;
    }
    EXPECT_LT(Magnitude(r), Magnitude(divisor)) << dividend << " / " << divisor;
  }
}

TEST(Int128DivTest, ZeroDivisorFailsAndWritesNothing) {
  for (const Int128& dividend : {kZero, kOne, kMinusOne, kMin, kMax}) {
    const Int128 zero = kZero;
    Int128 n = dividend;
    // A recognisable pattern, so that any write to the remainder on the failing path shows up.
    Int128 r = Record(0x1111111111111111, 0x2222222222222222);
    EXPECT_EQ(Int128Div(&n, &zero, &r), 1) << dividend;
    EXPECT_EQ(n, dividend);
    EXPECT_EQ(r, Record(0x1111111111111111, 0x2222222222222222));
    // With one record for dividend and remainder, it keeps the dividend.
    EXPECT_EQ(Int128Div(&n, &zero, &n), 1) << dividend;
    EXPECT_EQ(n, dividend);
  }
  // Zero divided by zero fails like any other zero divisor, even with one record in all three
  // roles.
  Int128 x = kZero;
  EXPECT_EQ(Int128Div(&x, &x, &x), 1);
  EXPECT_EQ(x, kZero);
}

TEST(Int128DivTest, MinimumByMinusOneStoresTheMinimumAndFails) {
  Int128 n = kMin, r = kOne;
  const Int128 minus_one = kMinusOne;
  // The true quotient, 2^127, is one more than kMax. Unlike a zero divisor, this failure does
  // write its results: the quotient wraps to kMin and the remainder is 0. Callers therefore cannot
  // take status 1 to mean that the records are unchanged.
  EXPECT_EQ(Int128Div(&n, &minus_one, &r), 1);
  EXPECT_EQ(n, kMin);
  EXPECT_EQ(r, kZero);
  n = kMin;
  // With the dividend and remainder sharing a record, the remainder is stored after the quotient,
  // so 0 replaces the wrapped kMin.
  EXPECT_EQ(Int128Div(&n, &minus_one, &n), 1);
  EXPECT_EQ(n, kZero);
}

TEST(Int128DivTest, SharedRecordsReadBothInputsFirst) {
  const Int128 kSeven = Record(0, 7), kTwo = Record(0, 2);
  {  // Dividend and remainder: the record ends holding the remainder.
    Int128 x = kSeven;
    EXPECT_EQ(Int128Div(&x, &kTwo, &x), 0);
    EXPECT_EQ(x, kOne);
  }
  {  // Divisor and remainder: the quotient uses the divisor as it was.
    Int128 n = kSeven, d = kTwo;
    EXPECT_EQ(Int128Div(&n, &d, &d), 0);
    EXPECT_EQ(n, Record(0, 3));
    EXPECT_EQ(d, kOne);
  }
  for (const Int128& value : {kSeven, kMinusOne, kMin, kMax}) {
    // Dividend and divisor: quotient 1, remainder 0.
    Int128 x = value, r = kSeven;
    EXPECT_EQ(Int128Div(&x, &x, &r), 0) << value;
    EXPECT_EQ(x, kOne) << value;
    EXPECT_EQ(r, kZero) << value;
    // All three: the remainder, 0, is stored last.
    x = value;
    EXPECT_EQ(Int128Div(&x, &x, &x), 0) << value;
    EXPECT_EQ(x, kZero) << value;
  }
}

// ---- Int128Compare ------------------------------------------------------

TEST(Int128CompareTest, OrdersBySignedValue) {
  struct Case {
    Int128 a, b;
    int32_t order;
  };
  // Only the top bit of the high half is a sign. The low half compares as unsigned, so Record(0,
  // kSignBit), which is 2^63, is greater than 1. With unequal high halves the low halves must not
  // matter: -2^64 is greater than -2^64 - 1 although its low half is 0 and the other's is all
  // ones.
  const Case kCases[] = {
      {kMinusOne, kZero, -1},
      {kMin, kMax, -1},
      {kMin, Record(kSignBit, 1), -1},
      {kMinusOne, Record(kAllOnes, kAllOnes - 1), 1},
      {Record(0, kSignBit), Record(0, 1), 1},
      {Record(1, 0), Record(0, kAllOnes), 1},
      {Record(kAllOnes, 0), Record(kAllOnes - 1, kAllOnes), 1},
      {Record(0, 0x100000000), Record(0, 0xffffffff), 1},
      {kMax, kMax, 0},
      {kMin, kMin, 0},
      {kZero, kZero, 0},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Int128Compare(&c.a, &c.b), c.order) << c.a << " vs " << c.b;
    // Swapping the operands must negate the result exactly, so the results are pinned to -1, 0 and
    // 1 rather than to a sign alone.
    EXPECT_EQ(Int128Compare(&c.b, &c.a), -c.order) << c.b << " vs " << c.a;
  }
  EXPECT_EQ(Int128Compare(&kMin, &kMin), 0);
}

}  // namespace
}  // namespace numvale::test
