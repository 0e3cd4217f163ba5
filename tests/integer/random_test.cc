// Seeded random cases checked against Boost.Multiprecision's cpp_int, an
// independent big-integer implementation (a test-only dependency).
#include <stdint.h>

#include <boost/multiprecision/cpp_int.hpp>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "gtest/gtest.h"
#include "integer/int128.h"
#include "integer/int128_text.h"
#include "numvale.h"
#include "records.h"
#include "value_types.h"

namespace numvale::test {
namespace {

using boost::multiprecision::cpp_int;

constexpr int kCases = 20000;

const cpp_int& TwoTo128() {
  static const cpp_int x = cpp_int(1) << 128;
  return x;
}
const cpp_int& TwoTo127() {
  static const cpp_int x = cpp_int(1) << 127;
  return x;
}

cpp_int Big(uint64_t high, uint64_t low) {
  cpp_int v = (cpp_int(high) << 64) | cpp_int(low);
  return v >= TwoTo127() ? v - TwoTo128() : v;
}
cpp_int Big(const Int128& r) { return Big(High(r), Low(r)); }

// The record holding v modulo 2^128.
Int128 Wrapped(cpp_int v) {
  v %= TwoTo128();
  if (v < 0) v += TwoTo128();
  const cpp_int mask = (cpp_int(1) << 64) - 1;
  return Record(static_cast<uint64_t>(v >> 64),
                static_cast<uint64_t>(v & mask));
}

bool InRange(const cpp_int& v) { return v >= -TwoTo127() && v < TwoTo127(); }

// Random bit patterns with a bit length spread evenly over 0..128, so small
// values are as common as large ones, stretched towards the 32-bit limb
// boundaries and the extremes, then negated half of the time.
Int128 RandomRecord(std::mt19937_64& rng) {
  const uint64_t kind = rng() % 8;
  if (kind == 0) {
    const Int128 kEdges[] = {Record(0, 0),
                             Record(0, 1),
                             Record(kAllOnes, kAllOnes),
                             Record(kSignBit, 0),
                             Record(~kSignBit, kAllOnes),
                             Record(kSignBit, 1),
                             Record(0, uint64_t{1} << 32),
                             Record(1, 0),
                             Record(uint64_t{1} << 32, 0)};
    return kEdges[rng() % (sizeof kEdges / sizeof kEdges[0])];
  }
  int bits = static_cast<int>(rng() % 129);
  if (kind == 1) bits = static_cast<int>(32 * (rng() % 5));  // full limbs
  uint64_t high = rng(), low = rng();
  if (bits <= 64) {
    high = 0;
    low = bits == 0 ? 0 : (low >> (64 - bits)) | (uint64_t{1} << (bits - 1));
  } else if (bits < 128) {
    high = (high >> (128 - bits)) | (uint64_t{1} << (bits - 65));
  }
  if (rng() % 2 == 0) return Record(high, low);
  return Record(~high + (low == 0 ? 1 : 0), ~low + 1);
}

// Text to read: white space (sometimes a character that is not white space
// to the reader), a sign or two, digits (sometimes with leading zeros, up to
// well past 2^128) and a tail.
std::string RandomText(std::mt19937_64& rng) {
  static const char kSpace[] = " \t\n\r\v\f";
  static const char kSigns[] = "+-";
  static const char kTail[] = "0123456789 x.-";
  std::string text;
  const auto spaces = [&] {
    for (uint64_t n = rng() % 3; n > 0; --n) {
      text += kSpace[rng() % 10 < 9 ? rng() % 4 : 4 + rng() % 2];
    }
  };
  spaces();
  for (uint64_t n = rng() % 8 == 0 ? 2 : rng() % 2; n > 0; --n) {
    text += kSigns[rng() % 2];
  }
  spaces();
  for (uint64_t n = rng() % 4 == 0 ? rng() % 50 : 0; n > 0; --n) text += '0';
  const uint64_t digits = rng() % 4 == 0 ? 36 + rng() % 8 : rng() % 46;
  for (uint64_t i = 0; i < digits; ++i) {
    text += static_cast<char>('0' + rng() % 10);
  }
  for (uint64_t n = rng() % 3; n > 0; --n) text += kTail[rng() % 14];
  return text;
}

// The value and status the reading rules give for text.
std::pair<cpp_int, int32_t> ReadByTheRules(const std::string& text) {
  const auto is_space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
  };
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  size_t i = 0;
  while (i < text.size() && is_space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i++] == '-';
    while (i < text.size() && is_space(text[i])) ++i;
  }
  if (i == text.size() || !is_digit(text[i])) return {0, 1};
  cpp_int d = 0;
  for (; i < text.size() && is_digit(text[i]); ++i) {
    d = d * 10 + (text[i] - '0');
    if (d >= TwoTo128()) return {d, 1};
  }
  if (negative ? d <= TwoTo127() : d < TwoTo127()) {
    return {negative ? cpp_int(-d) : d, 0};
  }
  return {d, 1};
}

TEST(Int128RandomTest, ExportsAgreeWithBigIntegers) {
  std::mt19937_64 rng(20240611);
  for (int i = 0; i < kCases; ++i) {
    const Int128 a = RandomRecord(rng), b = RandomRecord(rng);
    const cpp_int x = Big(a), y = Big(b);
    SCOPED_TRACE(x.str() + ", " + y.str());

    char text[NUMVALE_INT128_TEXT_MAX + 1];
    const int32_t n = Int128ToString(&a, text);
    ASSERT_EQ(std::string(text, static_cast<size_t>(n)), x.str());
    text[n] = '\0';
    Int128 read;
    EXPECT_EQ(Int128FromString(&read, text), 0);
    EXPECT_EQ(read, a);

    Int128 sum = b;
    EXPECT_EQ(Int128Add(&a, &sum), InRange(x + y) ? 0 : 1);
    EXPECT_EQ(sum, Wrapped(x + y));

    Int128 quotient = a;
    Int128 remainder = Record(0x5555555555555555, 0xaaaaaaaaaaaaaaaa);
    const int32_t status = Int128Div(&quotient, &b, &remainder);
    if (y == 0) {
      EXPECT_EQ(status, 1);
      EXPECT_EQ(quotient, a);
      EXPECT_EQ(remainder, Record(0x5555555555555555, 0xaaaaaaaaaaaaaaaa));
    } else {
      // cpp_int divides toward zero, as the library does.
      EXPECT_EQ(status, InRange(x / y) ? 0 : 1);
      EXPECT_EQ(quotient, Wrapped(x / y));
      EXPECT_EQ(remainder, Wrapped(x % y));
    }

    EXPECT_EQ(Int128Compare(&a, &b), x < y ? -1 : (x > y ? 1 : 0));
  }
}

// Each dividend by each divisor, against cpp_int: divisors of one word
// (1, the largest, a power of ten) under dividends whose upper words are
// zero or just below the divisor, dividends below the divisor, divisors on
// either side of a word boundary, and the minimum by -1.
TEST(Int128RandomTest, WordBoundaryDivisionsAgreeWithBigIntegers) {
  const cpp_int kWord = cpp_int(1) << 32;
  const cpp_int kDividends[] = {0,
                                1,
                                kWord - 1,
                                kWord * kWord - 1,
                                kWord * kWord + 7,
                                (kWord - 2) * kWord * kWord + kWord - 1,
                                kWord * kWord * kWord + 5,
                                (kWord / 2 - 2) * kWord * kWord * kWord + 1,
                                TwoTo127() - 1,
                                -TwoTo127(),
                                -1,
                                -(kWord * kWord * kWord - 1)};
  const cpp_int kDivisors[] = {1,
                               -1,
                               3,
                               1000000000,
                               kWord - 1,
                               -(kWord - 1),
                               kWord,
                               kWord + 1,
                               kWord * kWord - 1,
                               kWord * kWord,
                               kWord * kWord * kWord - 1,
                               TwoTo127() - 1,
                               -TwoTo127()};
  for (const cpp_int& x : kDividends) {
    for (const cpp_int& y : kDivisors) {
      Int128 quotient = Wrapped(x), remainder;
      const Int128 divisor = Wrapped(y);
      EXPECT_EQ(Int128Div(&quotient, &divisor, &remainder),
                InRange(x / y) ? 0 : 1)
          << x << " / " << y;
      EXPECT_EQ(quotient, Wrapped(x / y)) << x << " / " << y;
      EXPECT_EQ(remainder, Wrapped(x % y)) << x << " / " << y;
    }
  }
}

// Divisors of 2^64 or more, whose quotients fit 64 bits: dividends at and
// either side of a multiple of the divisor, so that every estimate of the
// quotient and its one correction are reached, against cpp_int.
TEST(Int128RandomTest, WideDivisorsAgreeWithBigIntegers) {
  const long cases = RandomCases(200000);
  std::mt19937_64 rng(20261225);
  const cpp_int kTwoTo64 = cpp_int(1) << 64;
  for (long i = 0; i < cases; ++i) {
    // A magnitude of 65 .. 127 bits, and a quotient that keeps the product
    // within 127 bits.
    const int divisor_bits = 65 + static_cast<int>(rng() % 63);
    cpp_int divisor = (cpp_int(rng()) << 64) | cpp_int(rng());
    divisor >>= 128 - divisor_bits;
    divisor |= cpp_int(1) << (divisor_bits - 1);
    const int quotient_bits =
        static_cast<int>(rng() % static_cast<uint64_t>(128 - divisor_bits));
    cpp_int quotient = quotient_bits == 0
                           ? cpp_int(0)
                           : (cpp_int(rng()) >> (64 - quotient_bits));
    cpp_int dividend = quotient * divisor;
    switch (rng() % 4) {
      case 0:
        break;
      case 1:
        dividend += divisor - 1;
        break;
      case 2:
        if (dividend > 0) dividend -= 1;
        break;
      default:
        dividend += (cpp_int(rng()) << 64 | cpp_int(rng())) % divisor;
        break;
    }
    if (dividend >= TwoTo127()) dividend = TwoTo127() - 1;
    const cpp_int x = rng() % 2 ? cpp_int(-dividend) : dividend;
    const cpp_int y = rng() % 2 ? cpp_int(-divisor) : divisor;
    Int128 q = Wrapped(x), r;
    const Int128 d = Wrapped(y);
    ASSERT_EQ(Int128Div(&q, &d, &r), 0) << x << " / " << y;
    ASSERT_EQ(q, Wrapped(x / y)) << x << " / " << y;
    ASSERT_EQ(r, Wrapped(x % y)) << x << " / " << y;
    ASSERT_LT(abs(x / y), kTwoTo64);
  }
}

TEST(Int128RandomTest, ReadingAgreesWithBigIntegers) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < kCases; ++i) {
    const std::string text = RandomText(rng);
    const auto [value, status] = ReadByTheRules(text);
    Int128 r;
    EXPECT_EQ(Int128FromString(&r, text.c_str()), status) << text;
    EXPECT_EQ(r, Wrapped(value)) << text;
  }
}

// The edge values of the text round trip (every power of two, its
// predecessor, their negations) print as cpp_int prints them and read back.
TEST(Int128RandomTest, EdgeValuesPrintAsBigIntegersDo) {
  for (const Int128& value : RoundTripValues()) {
    const std::string expected = Big(value).str();
    char text[NUMVALE_INT128_TEXT_MAX + 1];
    const int32_t n = Int128ToString(&value, text);
    ASSERT_EQ(std::string(text, static_cast<size_t>(n)), expected);
    Int128 back;
    EXPECT_EQ(Int128FromString(&back, expected.c_str()), 0) << expected;
    EXPECT_EQ(back, value) << expected;
  }
}

// The value types directly, so that the portable one is checked here on
// targets whose exports use the native one.
template <class T>
class ValueRandomTest : public ::testing::Test {};

TYPED_TEST_SUITE(ValueRandomTest, ValueTypes, ValueTypeNames);

TYPED_TEST(ValueRandomTest, AgreesWithBigIntegers) {
  using T = TypeParam;
  std::mt19937_64 rng(99);
  for (int i = 0; i < kCases; ++i) {
    const Int128 ra = RandomRecord(rng), rb = RandomRecord(rng);
    const T a(High(ra), Low(ra)), b(High(rb), Low(rb));
    const cpp_int x = Big(ra), y = Big(rb);
    SCOPED_TRACE(x.str() + ", " + y.str());
    const auto record = [](T v) { return Record(v.high(), v.low()); };

    char text[integer::kMaxTextLength + 1];
    const int n = Format(a, text);
    ASSERT_EQ(std::string(text, static_cast<size_t>(n)), x.str());
    text[n] = '\0';
    T read;
    EXPECT_TRUE(Parse(text, &read));
    EXPECT_EQ(record(read), ra);

    T sum;
    EXPECT_EQ(AddOverflows(a, b, &sum), !InRange(x + y));
    EXPECT_EQ(record(sum), Wrapped(x + y));

    if (y != 0) {
      T q, r;
      DivMod(a, b, &q, &r);
      EXPECT_EQ(record(q), Wrapped(x / y));
      EXPECT_EQ(record(r), Wrapped(x % y));
    }

    EXPECT_EQ(Compare(a, b), x < y ? -1 : (x > y ? 1 : 0));
  }
}

}  // namespace
}  // namespace numvale::test
