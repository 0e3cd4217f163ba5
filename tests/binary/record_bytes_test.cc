// The records are little-endian byte arrays on every host: values written
// through the exports come out as these bytes, and these bytes read back as
// the values, whatever the host's own byte order. The bytes were worked out
// by hand from the IEEE 754 decimal128/decimal64 encoding with densely
// packed decimal (DPD) coefficients, and from two's complement.
//
// 2.50, say, is coefficient 250, exponent -2:
//   sign            0
//   biased exponent -2 + 6176 = 6174 = 01 1000 0001 1110 (14 bits)
//   combination     leading digit 0 (< 8): exponent's top bits 01, then
//                   the digit 000 -> 01000
//   continuation    the exponent's low 12 bits, 1000 0001 1110
//   coefficient     eleven declets, all 000 but the last: 250 has no digit
//                   above 7, so its declet is 2 5 0 as 010 101 0 000 = 0x150
// Bits 127 .. 96 are 0 01000 100000011110 and 14 zero bits = 0x22078000,
// bits 95 .. 0 are 0x150: least significant byte first,
// 50 01 00 00 00 00 00 00 00 00 00 00 00 80 07 22.
#include <gtest/gtest.h>

#include <string>

#include "support.h"

namespace numvale::test {
namespace {

struct DecimalCase {
  const char* text;     // written with Decfloat34FromString
  const char* bytes;    // the record, byte 0 first
  const char* printed;  // Decfloat34ToString of those bytes
};

constexpr DecimalCase kDecimals[] = {
    {"2.50", "50 01 00 00 00 00 00 00 00 00 00 00 00 80 07 22", "2.50"},
    // Sign 1, exponent -1 + 6176 = 01 1000 0001 1111, declet 075 = 0x075.
    {"-7.5", "75 00 00 00 00 00 00 00 00 00 00 00 00 C0 07 A2", "-7.5"},
    // Biased exponent 0, coefficient 1: the smallest subnormal.
    {"1E-6176", "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "1E-6176"},
    // 34 nines at exponent 6111 (biased 12287 = 10 1111 1111 1111): leading
    // 9 makes the combination 11 10 1, and declet 999 is 0x0FF.
    {"9.999999999999999999999999999999999E+6144",
     "FF FC F3 CF 3F FF FC F3 CF 3F FF FC F3 CF FF 77",
     "9.999999999999999999999999999999999E+6144"},
    // Combination 11111, quiet (bit 121 clear), payload declet 123 = 0x0A3.
    {"NaN123", "A3 00 00 00 00 00 00 00 00 00 00 00 00 00 00 7C", "NaN123"},
};

TEST(RecordBytes, Decfloat34) {
  for (const DecimalCase& c : kDecimals) {
    EXPECT_EQ(c.bytes, Hex(Dec(c.text))) << c.text;
    EXPECT_EQ(c.printed, ToText(FromHex<Decfloat34>(c.bytes))) << c.bytes;
  }
}

TEST(RecordBytes, Int128) {
  const struct {
    const char* text;
    const char* bytes;
  } cases[] = {
      {"-2", "FE FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF"},
      {"170141183460469231731687303715884105727",  // 2^127 - 1
       "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF 7F"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.bytes, Hex(Int(c.text))) << c.text;
    EXPECT_EQ(c.text, ToText(FromHex<Int128>(c.bytes))) << c.bytes;
  }
}

TEST(RecordBytes, Decfloat16WidenedToDecfloat34) {
  // The largest decimal64, sixteen nines at exponent 369: biased 767 =
  // 10 1111 1111, combination 11 10 1, five declets 999 = 0x0FF. Widened,
  // the exponent is 369 + 6176 = 6545 = 01 1001 1001 0001, the leading
  // digit 0, and above the five 0x0FF declets comes 009 = 0x009.
  const Decfloat16 narrow = FromHex<Decfloat16>("FF FC F3 CF 3F FF FC 77");
  Decfloat34 wide;
  EXPECT_EQ(0, Decfloat16ToDecfloat34(&wide, &narrow));
  EXPECT_EQ("FF FC F3 CF 3F FF 24 00 00 00 00 00 00 40 64 22", Hex(wide));
  EXPECT_EQ("9.999999999999999E+384", ToText(wide));
}

}  // namespace
}  // namespace numvale::test
