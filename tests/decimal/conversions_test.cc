// Making and printing Decfloat34 records: the record format byte for byte,
// reading decimal text with its status word, printing, widening decimal64.
#include <gtest/gtest.h>

#include <string>

#include "support.h"

namespace numvale::test {
namespace {

struct RecordCase {
  const char* text;  // canonical scientific form
  const char* bytes;
};

// The record layout: little-endian 128-bit integer, sign in bit 7 of byte
// 15, combination field below it, DPD declets from byte 0 up.
constexpr RecordCase kRecords[] = {
    {"0", "00 00 00 00 00 00 00 00 00 00 00 00 00 00 08 22"},
    {"-0", "00 00 00 00 00 00 00 00 00 00 00 00 00 00 08 A2"},
    {"1", "01 00 00 00 00 00 00 00 00 00 00 00 00 00 08 22"},
    {"-7.5", "75 00 00 00 00 00 00 00 00 00 00 00 00 C0 07 A2"},
    {"4294967295", "5B B5 AF 15 01 00 00 00 00 00 00 00 00 00 08 22"},
    {"9.999999999999999999999999999999999E+6144",
     "FF FC F3 CF 3F FF FC F3 CF 3F FF FC F3 CF FF 77"},
    {"1.000000000000000000000000000000000E+6144",
     "00 00 00 00 00 00 00 00 00 00 00 00 00 C0 FF 47"},
    {"1E-6176", "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    {"0E+6111", "00 00 00 00 00 00 00 00 00 00 00 00 00 C0 FF 43"},
    {"0E-6176", "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    {"Infinity", "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 78"},
    {"-Infinity", "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 F8"},
    {"NaN", "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 7C"},
    {"sNaN", "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 7E"},
    {"NaN123", "A3 00 00 00 00 00 00 00 00 00 00 00 00 00 00 7C"},
};

class RecordFormatTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordFormatTest, TextReadsAsTheseBytesAndPrintsBack) {
  const RecordCase& c = GetParam();
  EXPECT_EQ(c.bytes, Hex(Dec(c.text)));
  EXPECT_EQ(c.text, ToText(FromHex<Decfloat34>(c.bytes)));
}

INSTANTIATE_TEST_SUITE_P(Examples, RecordFormatTest,
                         ::testing::ValuesIn(kRecords));

TEST(Decfloat34Zero, WritesPositiveZeroAndReturnsTheRecord) {
  Decfloat34 record;
  std::memset(&record, 0x5A, sizeof record);
  EXPECT_EQ(&record, Decfloat34Zero(&record));
  EXPECT_EQ(kRecords[0].bytes, Hex(record));
}

TEST(Decfloat34FromUInt32, WritesTheIntegerAndReturnsTheRecord) {
  Decfloat34 record;
  EXPECT_EQ(&record, Decfloat34FromUInt32(&record, 0));
  EXPECT_EQ(kRecords[0].bytes, Hex(record));  // the same zero as Zero
  EXPECT_EQ(&record, Decfloat34FromUInt32(&record, 4294967295u));
  EXPECT_EQ("5B B5 AF 15 01 00 00 00 00 00 00 00 00 00 08 22", Hex(record));
  Decfloat34FromUInt32(&record, 1000000);
  EXPECT_EQ("1000000", ToText(record));  // exponent 0, never 1E+6
}

struct ReadCase {
  std::string text;
  std::string value;
  uint32_t status;
};

const std::string k33Nines(33, '9');

const ReadCase kReads[] = {
    {"0", "0", 0},
    {"-0", "-0", 0},
    {"1.50", "1.50", 0},  // trailing zeros stay
    {".5", "0.5", 0},
    {"5.", "5", 0},
    {"+.5e+1", "5", 0},
    {"0.000", "0.000", 0},
    {"1E00000000000000000001", "1E+1", 0},  // leading exponent zeros
    {"9.999999999999999999999999999999999E+6144",
     "9.999999999999999999999999999999999E+6144", 0},
    // More than 34 digits: half-even, Rounded and Inexact.
    {"12345678901234567890123456789012345",
     "1.234567890123456789012345678901234E+34", 0x820},
    {"12345678901234567890123456789012355",
     "1.234567890123456789012345678901236E+34", 0x820},
    {"1" + std::string(40, '0'), "1.000000000000000000000000000000000E+40",
     0x800},  // only zeros dropped: Rounded alone
    {"1E+6144", "1.000000000000000000000000000000000E+6144", 0x400},
    {"1E+6145", "Infinity", 0xA20},
    {"-1E+6145", "-Infinity", 0xA20},
    {"1E1999999999", "Infinity", 0xA20},
    {"1E+99999999999999", "Infinity", 0xA20},  // exponent past 10 digits
    {"0E+9999", "0E+6111", 0x400},
    {"1E-6176", "1E-6176", 0x1000},
    {"1000E-6179", "1E-6176", 0x1800},
    {"6E-6177", "1E-6176", 0x3820},
    {"5E-6177", "0E-6176", 0x3C20},
    {"0E-9999", "0E-6176", 0x400},
    {"Inf", "Infinity", 0},
    {"INFINITY", "Infinity", 0},
    {"iNfInItY", "Infinity", 0},
    {"-inf", "-Infinity", 0},
    {"NaN", "NaN", 0},
    {"nan", "NaN", 0},
    {"-sNaN12", "-sNaN12", 0},
    {"NaN0123", "NaN123", 0},
    {"NaN000", "NaN", 0},
    {"sNaN" + k33Nines, "sNaN" + k33Nines, 0},
    {"NaN" + k33Nines + "9", "NaN", 0x1},  // payload too long
    // Anything that breaks the syntax: a positive quiet NaN, syntax alone.
    {"", "NaN", 0x1},
    {"+", "NaN", 0x1},
    {".", "NaN", 0x1},
    {"1e", "NaN", 0x1},
    {"1.2.3", "NaN", 0x1},
    {"Infinit", "NaN", 0x1},
    {"NaN1.2", "NaN", 0x1},
    {" 1", "NaN", 0x1},
    {"1 ", "NaN", 0x1},
    {"-abc", "NaN", 0x1},
    {"1,000", "NaN", 0x1},
};

class Decfloat34FromStringTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(Decfloat34FromStringTest, WritesValueAndReturnsStatus) {
  const ReadCase& c = GetParam();
  Decfloat34 record;
  EXPECT_EQ(c.status, Decfloat34FromString(&record, c.text.c_str()))
      << "text: " << c.text;
  EXPECT_EQ(c.value, ToText(record)) << "text: " << c.text;
}

INSTANTIATE_TEST_SUITE_P(Table, Decfloat34FromStringTest,
                         ::testing::ValuesIn(kReads));

TEST(Decfloat34ToString, ReturnsTheLengthBeforeTheNul) {
  struct {
    const char* text;
    int32_t length;
  } const cases[] = {
      {"0", 1},
      {"NaN", 3},
      {"-Infinity", 9},
      // The longest text of all: 34 nines at exponent -6176, negative.
      {"-9.999999999999999999999999999999999E-6143", 42},
  };
  for (const auto& c : cases) {
    const Decfloat34 record = Dec(c.text);
    char text[NUMVALE_DECIMAL_TEXT_SIZE];
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(c.length, Decfloat34ToString(&record, text)) << c.text;
    EXPECT_STREQ(c.text, text);
  }
}

TEST(Decfloat34ToString, InfinityIgnoresEveryOtherBit) {
  // Combination field 11110, every bit below it set.
  const uint64_t all = ~uint64_t{0};
  EXPECT_EQ("Infinity", ToText(Decfloat34Bits(0x7BFFFFFFFFFFFFFF, all)));
  EXPECT_EQ("-Infinity", ToText(Decfloat34Bits(0xFBFFFFFFFFFFFFFF, all)));
}

TEST(Decfloat34ToString, ReadsNonCanonicalDeclets) {
  // 0x3FF is one of the 24 non-canonical declets; it means 999.
  EXPECT_EQ("999", ToText(Decfloat34Bits(0x2208000000000000, 0x3FF)));
}

// Digits of a declet by the DPD decoding table, written out independently
// of decNumber's lookup tables.
int DecodeDeclet(unsigned d) {
  auto bit = [d](int i) { return (d >> i) & 1u; };
  const unsigned b9b8 = (d >> 8) & 3u;
  const unsigned hi = (d >> 7) & 7u, mid = (d >> 4) & 7u, lo = d & 7u;
  unsigned d2, d1, d0;
  if (!bit(3)) {
    d2 = hi, d1 = mid, d0 = lo;
  } else {
    switch ((d >> 1) & 3u) {
      case 0:
        d2 = hi, d1 = mid, d0 = 8 + bit(0);
        break;
      case 1:
        d2 = hi, d1 = 8 + bit(4), d0 = ((d >> 5) & 3u) * 2 + bit(0);
        break;
      case 2:
        d2 = 8 + bit(7), d1 = mid, d0 = b9b8 * 2 + bit(0);
        break;
      default:
        switch ((d >> 5) & 3u) {
          case 0:
            d2 = 8 + bit(7), d1 = 8 + bit(4), d0 = b9b8 * 2 + bit(0);
            break;
          case 1:
            d2 = 8 + bit(7), d1 = b9b8 * 2 + bit(4), d0 = 8 + bit(0);
            break;
          case 2:
            d2 = hi, d1 = 8 + bit(4), d0 = 8 + bit(0);
            break;
          default:
            d2 = 8 + bit(7), d1 = 8 + bit(4), d0 = 8 + bit(0);
            break;
        }
    }
  }
  return static_cast<int>(d2 * 100 + d1 * 10 + d0);
}

Decfloat34 Widen(const Decfloat16& narrow) {
  Decfloat34 wide;
  std::memset(&wide, 0x5A, sizeof wide);
  EXPECT_EQ(0, Decfloat16ToDecfloat34(&wide, &narrow));
  return wide;
}

TEST(Decfloat16ToDecfloat34, WidensEveryDecletToItsCanonicalForm) {
  for (unsigned declet = 0; declet < 1024; ++declet) {
    // Coefficient 0..999 in the last declet, exponent 0.
    const Decfloat34 wide = Widen(Decfloat16Bits(0x2238000000000000 | declet));
    const std::string digits = std::to_string(DecodeDeclet(declet));
    EXPECT_EQ(digits, ToText(wide)) << "declet " << declet;
    EXPECT_TRUE(SameBytes(Dec(digits.c_str()), wide)) << "declet " << declet;
  }
}

TEST(Decfloat16ToDecfloat34, CarriesValuesOverExactly) {
  struct {
    uint64_t narrow;
    const char* wide;  // canonical text; the bytes must be Dec(wide)
  } const cases[] = {
      {0xA234000000000075, "-7.5"},
      {0x2238000000000001, "1"},
      {0x77FCFF3FCFF3FCFF, "9.999999999999999E+384"},  // largest finite
      {0x0000000000000001, "1E-398"},                  // smallest subnormal
      {0xA238000000000000, "-0"},                      // zeros keep sign
      {0x0000000000000000, "0E-398"},                  // ... and exponent
      {0x43FC000000000000, "0E+369"},
      {0xF800000000000000, "-Infinity"},
      {0xFE000000000000A3, "-sNaN123"},            // stays signalling
      {0x7C00FF3FCFF3FCFF, "NaN999999999999999"},  // longest payload
  };
  for (const auto& c : cases) {
    const Decfloat34 wide = Widen(Decfloat16Bits(c.narrow));
    EXPECT_EQ(c.wide, ToText(wide));
    EXPECT_TRUE(SameBytes(Dec(c.wide), wide)) << c.wide;
  }
  EXPECT_EQ("75 00 00 00 00 00 00 00 00 00 00 00 00 C0 07 A2",
            Hex(Widen(FromHex<Decfloat16>("75 00 00 00 00 00 34 A2"))));
}

TEST(Decfloat16ToDecfloat34, DropsBitsWithoutMeaningForSpecials) {
  // An infinity with every other bit set, and NaNs with junk in the
  // exponent continuation below the signalling bit.
  const uint64_t junk_exponent = uint64_t{0x7F} << 50;
  EXPECT_EQ(Hex(Dec("Infinity")),
            Hex(Widen(Decfloat16Bits(0x7BFFFFFFFFFFFFFF))));
  EXPECT_EQ(
      Hex(Dec("NaN123")),
      Hex(Widen(Decfloat16Bits(0x7C00000000000000 | junk_exponent | 0xA3))));
  EXPECT_EQ(
      Hex(Dec("-sNaN123")),
      Hex(Widen(Decfloat16Bits(0xFE00000000000000 | junk_exponent | 0xA3))));
}

TEST(Decfloat16ToDecfloat34, OneBufferForBothRecords) {
  // The decimal64 is read in full before the wider record is written.
  Decfloat34 buffer;
  const Decfloat16 narrow = FromHex<Decfloat16>("75 00 00 00 00 00 34 A2");
  std::memcpy(&buffer, &narrow, sizeof narrow);
  Decfloat16ToDecfloat34(&buffer, reinterpret_cast<const Decfloat16*>(&buffer));
  EXPECT_EQ("-7.5", ToText(buffer));
}

}  // namespace
}  // namespace numvale::test
