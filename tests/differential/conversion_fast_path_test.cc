// Decfloat34Zero, Decfloat34FromUInt32, Decfloat16ToDecfloat34 and
// Decfloat34FromString against decNumber's own call sequence under the
// decimal128 context: decNumberZero, decNumberFromUInt32, decimal64ToNumber
// or decNumberFromString, then decimal128FromNumber, and for texts the
// status word. decNumber is linked into this program directly, as the
// oracle.
//
// NUMVALE_ORACLE_CASES sets the random cases per export (default 300000;
// tests/support.h). A random loop stops at its first mismatch.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "decnumber_oracle.h"
#include "differential/group_operands.h"
#include "support.h"

namespace numvale::test {
namespace {

constexpr long kRandomCases = 300000;  // per export, by default

TEST(ConversionFastPath, ZeroIsDecNumbersZero) {
  ::Decfloat34 expected;
  decnumber::Decfloat34Zero(&expected);
  ::Decfloat34 record;
  std::memset(record.bytes, 0xA5, sizeof record.bytes);
  EXPECT_EQ(Hex(*Decfloat34Zero(&record)), Hex(expected));
}

void CheckUInt32(uint32_t value) {
  ::Decfloat34 expected, record;
  decnumber::Decfloat34FromUInt32(&expected, value);
  Decfloat34FromUInt32(&record, value);
  ASSERT_TRUE(SameBytes(record, expected))
      << value << ": " << Hex(record) << " != " << Hex(expected);
}

TEST(ConversionFastPath, FromUInt32) {
  std::vector<uint32_t> edges = {0, 1, 9, 10, 99, 100, 999, 1000, 4294967295u};
  // Powers of ten and their neighbours, where declets and the leading
  // digit change; powers of two.
  for (uint64_t p = 1; p <= 4294967295u; p *= 10) {
    for (int64_t d = -1; d <= 1; ++d) {
      const uint64_t v = p + static_cast<uint64_t>(d);
      if (v <= 4294967295u) edges.push_back(static_cast<uint32_t>(v));
    }
  }
  for (int bit = 0; bit < 32; ++bit) edges.push_back(uint32_t{1} << bit);
  for (const uint32_t value : edges) CheckUInt32(value);
  std::mt19937 random(20);
  for (long i = 0; i < RandomCases(kRandomCases) && !HasFatalFailure(); ++i) {
    const uint32_t value = static_cast<uint32_t>(random());
    // Short values too: most of the range has ten digits.
    CheckUInt32(i % 2 == 0 ? value : value % (1u + value / 3u % 100000u));
  }
}

void CheckNarrow(const ::Decfloat16& narrow) {
  ::Decfloat34 expected, record;
  const int32_t status = decnumber::Decfloat16ToDecfloat34(&expected, &narrow);
  EXPECT_EQ(Decfloat16ToDecfloat34(&record, &narrow), 0);
  ASSERT_TRUE(SameBytes(record, expected))
      << Hex(narrow) << ": " << Hex(record) << " != " << Hex(expected);
  ASSERT_EQ(status, 0) << Hex(narrow);
}

// A decimal64 record of sign, combination field, exponent continuation and
// coefficient continuation.
uint64_t Decimal64Bits(bool negative, unsigned combination, unsigned exponent,
                       uint64_t continuation) {
  return static_cast<uint64_t>(negative) << 63 |
         static_cast<uint64_t>(combination & 0x1F) << 58 |
         static_cast<uint64_t>(exponent & 0xFF) << 50 |
         (continuation & ((uint64_t{1} << 50) - 1));
}

TEST(ConversionFastPath, Decimal64ToDecimal128) {
  std::mt19937_64 random(16);
  // Every combination field (leading digits, exponent tops, infinities,
  // NaNs and signalling NaNs) with exponent continuations at the edges,
  // and coefficients: zero, one, all nines, random bits (non-canonical
  // declets among them), every declet in each place.
  const unsigned exponents[] = {0, 1, 0x7F, 0xFE, 0xFF};
  const uint64_t nines = 0x3FCFF3FCFF3FCull;  // five declets of 999
  for (unsigned combination = 0; combination < 32; ++combination) {
    for (const unsigned exponent : exponents) {
      for (const bool negative : {false, true}) {
        for (const uint64_t continuation :
             {uint64_t{0}, uint64_t{1}, nines, random(), ~uint64_t{0}}) {
          CheckNarrow(Decfloat16Bits(
              Decimal64Bits(negative, combination, exponent, continuation)));
        }
      }
    }
  }
  for (unsigned declet = 0; declet < 1024; ++declet) {
    for (int place = 0; place < 5; ++place) {
      CheckNarrow(Decfloat16Bits(Decimal64Bits(
          false, 0x0A, 0x8E, static_cast<uint64_t>(declet) << (10 * place))));
    }
  }
  for (long i = 0; i < RandomCases(kRandomCases) && !HasFatalFailure(); ++i) {
    uint64_t bits = random();
    // Half with canonical-looking combination fields of finite numbers
    // near exponent 0, the rest of raw bits.
    if (i % 2 == 0) bits = (bits & ~(uint64_t{0x1F} << 58)) | 0x08ull << 58;
    CheckNarrow(Decfloat16Bits(bits));
  }
}

// decimal64 records at the nine-digit group boundaries (group_operands.h):
// coefficients of 7, 9 and 16 digits of boundary groups.
TEST(ConversionFastPath, Decimal64ToDecimal128AtGroupBoundaries) {
  GroupOperands source(17, 16, -398, 369);
  for (long i = 0; i < RandomCases(kRandomCases) && !HasFatalFailure(); ++i) {
    CheckNarrow(decnumber::Read64(source.Text()));
  }
}

void CheckText(const std::string& text) {
  const decnumber::Reading expected = decnumber::Read(text);
  ::Decfloat34 record;
  const uint32_t status = Decfloat34FromString(&record, text.c_str());
  ASSERT_TRUE(SameBytes(record, expected.record))
      << '"' << text << "\": " << Hex(record) << " != " << Hex(expected.record);
  ASSERT_EQ(status, expected.status) << '"' << text << '"';
}

TEST(ConversionFastPath, FromStringEdges) {
  const char* texts[] = {
      // Plain forms, signs, points, leading and trailing zeros.
      "0", "-0", "+0", "0.00", "-0.000E-3", "00000", "1", "-1", "+1", "1.",
      ".5", "-.5", "+.5", "0.5", "007", "007.500", "12.34", "-99.99", "1e5",
      "1E+05", "1E-05", "1.5e0", "1.23E+3", "000.000123E+000",
      "1234567890123456789012345678901234",
      "-9999999999999999999999999999999999",
      "0000000000000000000001234567890123456789012345678901234",
      "1234567890123456.789012345678901234",
      "0.000000000000000000000000000000000000000000000000000000000001",
      // 35 and more digits: rounded, or exact once trailing zeros count.
      "12345678901234567890123456789012345",
      "99999999999999999999999999999999995",
      "1.0000000000000000000000000000000000",
      "100000000000000000000000000000000000000000",
      // The top of the exponent range: clamped past 6111.
      "1E6111", "1E6112", "1E6144", "1E6145",
      "9.999999999999999999999999999999999E6144", "1234E6110", "1234E6111",
      "0E6111", "0E6112", "-0E+9999", "1234567890123456789012345678901234E6111",
      "1234567890123456789012345678901234E6112",
      // The bottom: normal down to adjusted -6143, subnormal below.
      "1E-6143", "1E-6144", "1E-6176", "1E-6177", "0E-6176", "0E-6177",
      "1234567890123456789012345678901234E-6176",
      "1234567890123456789012345678901234E-6176", "12E-6145", "1.5E-6143",
      "0.1E-6142", "0.01E-6142",
      // Exponents with many digits, and out of every range.
      "1E000000000000005", "1E999999999", "1E-999999999", "1E1000000000",
      "0E1000000000", "1E+", "1E-", "1E", "E5", "",
      // Specials and broken syntax.
      "Inf", "-Infinity", "inf", "NaN", "-NaN", "NaN123", "sNaN", "sNaN45",
      "NaN1234567890123456789012345678901234", ".", "-", "+", "1..2", "1.2.3",
      " 1", "1 ", "1x", "0x10", "--1", "+-1", "1e5.5", "1,5"};
  for (const char* text : texts) CheckText(text);
}

// Random texts: 1 .. 34 (sometimes 35 .. 40) digits, leading zeros, a sign,
// a full stop anywhere, an exponent near 0 or near the range's ends.
std::string RandomText(std::mt19937_64& random) {
  const auto below = [&random](unsigned n) {
    return static_cast<unsigned>(random() % n);
  };
  std::string text;
  switch (below(4)) {
    case 0:
      text += '-';
      break;
    case 1:
      text += '+';
      break;
    default:
      break;
  }
  if (below(5) == 0) text.append(below(5), '0');
  const unsigned count = below(10) == 0 ? 35 + below(6) : 1 + below(34);
  const unsigned point = below(3) == 0 ? count + 1 : below(count + 1);
  for (unsigned i = 0; i < count; ++i) {
    if (i == point) text += '.';
    text += static_cast<char>('0' + below(10));
  }
  if (point == count) text += '.';
  if (below(2) == 0) {
    int exponent;
    switch (below(4)) {
      case 0:
        exponent = static_cast<int>(below(21)) - 10;
        break;
      case 1:
        exponent = 6111 - static_cast<int>(below(80)) + 40;
        break;
      case 2:
        exponent = -6176 + static_cast<int>(below(80));
        break;
      default:
        exponent = static_cast<int>(below(12400)) - 6200;
        break;
    }
    text += below(2) == 0 ? 'E' : 'e';
    if (exponent >= 0 && below(2) == 0) text += '+';
    text += std::to_string(exponent);
  }
  return text;
}

TEST(ConversionFastPath, FromStringRandom) {
  std::mt19937_64 random(34);
  for (long i = 0; i < RandomCases(kRandomCases) && !HasFatalFailure(); ++i) {
    CheckText(RandomText(random));
  }
}

// Texts of boundary groups, up to 36 digits: 35 or 36 nines round up
// through every group.
TEST(ConversionFastPath, FromStringAtGroupBoundaries) {
  GroupOperands source(35, 36, -6176, 6111);
  for (long i = 0; i < RandomCases(kRandomCases) && !HasFatalFailure(); ++i) {
    CheckText(source.Text());
  }
}

}  // namespace
}  // namespace numvale::test
