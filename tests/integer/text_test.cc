// Int128FromString and Int128ToString through the exported functions.
#include <stdint.h>

#include <cstring>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "numvale.h"
#include "records.h"

namespace numvale::test {
namespace {

// Checks the conversion between decimal text and 128-bit two's complement records in both
// directions. Expected records are built from two 64-bit halves rather than parsed, so a reading
// mistake cannot hide in the expectation. Reading tests pass tables to one checker that compares
// both status and record; writing tests compare the returned count and the characters. The last
// two tests join the directions, going from record to text and back, then from text to record and
// back.
const Int128 kZero = Record(0, 0);
const Int128 kMin = Record(kSignBit, 0);
const Int128 kMax = Record(~kSignBit, kAllOnes);
const Int128 kMinusOne = Record(kAllOnes, kAllOnes);

// One text with the outcome it must give. The record is stated for failing reads too, since status
// 1 still leaves a defined value behind.
struct ReadCase {
  std::string text;
  Int128 expected;
  int32_t status;
};

void ExpectReads(const std::vector<ReadCase>& cases) {
  for (const ReadCase& c : cases) {
    Int128 r;
    // Filling the record first makes a read that returns without storing anything show up as a
    // mismatch; otherwise leftover bytes could happen to equal the expected value, zero above all.
    std::memset(&r, 0x5A, sizeof r);
    EXPECT_EQ(Int128FromString(&r, c.text.c_str()), c.status) << c.text;
    EXPECT_EQ(r, c.expected) << c.text;
  }
}

// A digit must follow the optional white space, one optional sign and more optional white space. A
// second sign ends the reading, so "--5" fails although it holds a digit, and vertical tab and
// form feed do not count as white space.
TEST(Int128FromStringTest, TextWithoutDigitsReadsAsZeroAndFails) {
  ExpectReads({
      {"", kZero, 1},
      {"   ", kZero, 1},
      {" \t\n\r", kZero, 1},
      {"-", kZero, 1},
      {"+", kZero, 1},
      {" - ", kZero, 1},
      {"--5", kZero, 1},
      {"+-5", kZero, 1},
      {"-+5", kZero, 1},
      {"abc", kZero, 1},
      {".5", kZero, 1},
      {"\v5", kZero, 1},
      {"\f5", kZero, 1},
      {"-\v5", kZero, 1},
      // Bytes 0xA0 and 0x85 (octal escapes), then '5'.
      {"\2405", kZero, 1},
      {"\2055", kZero, 1},
  });
}

// Reading stops without an error at the first character that is no digit, so "0x1F" gives 0 and
// "1e5" gives 1. Negative values are two's complement: -7 is 2^128 - 7, whose low half is kAllOnes
// - 6. Leading zeros do not count towards the range, however many there are.
TEST(Int128FromStringTest, ReadsSpaceSignSpaceAndTheDigitRun) {
  ExpectReads({
      {"0", kZero, 0},
      {"-0", kZero, 0},
      {"+0", kZero, 0},
      {"42", Record(0, 42), 0},
      {" \t\r\n42", Record(0, 42), 0},
      {"-7", Record(kAllOnes, kAllOnes - 6), 0},
      {"- \t\r\n7", Record(kAllOnes, kAllOnes - 6), 0},
      {"\n+ 7", Record(0, 7), 0},
      {"007", Record(0, 7), 0},
      {"42abc", Record(0, 42), 0},
      {"42 7", Record(0, 42), 0},
      {"4.2", Record(0, 4), 0},
      {"1e5", Record(0, 1), 0},
      {"0x1F", kZero, 0},
      {"5-", Record(0, 5), 0},
      {std::string(300, '0') + "1", Record(0, 1), 0},
      {"-" + std::string(300, '0'), kZero, 0},
      {"9999999999999999999", Record(0, 0x8ac7230489e7ffff), 0},
      {"18446744073709551616", Record(1, 0), 0},
      {"99999999999999999999999999999999999999",
       Record(0x4b3b4ca85a86c47a, 0x098a223fffffffff), 0},
      {"170141183460469231731687303715884105727", kMax, 0},
      {"-170141183460469231731687303715884105728", kMin, 0},
      {"-000170141183460469231731687303715884105728", kMin, 0},
      {"-170141183460469231731687303715884105727", Record(kSignBit, 1), 0},
  });
}

// Negating 2^127 + 1 would give 2^127 - 1, which is kMax, so the expected Record(kSignBit, 1)
// shows that the magnitude was left as read.
TEST(Int128FromStringTest, OutOfRangeTextKeepsTheLowBitsWithoutSignAndFails) {
  ExpectReads({
      // 2^127 is one too large without '-'.
      {"170141183460469231731687303715884105728", kMin, 1},
      {"+170141183460469231731687303715884105728", kMin, 1},
      // 2^127 + 1 after '-' is one too small; no sign is applied.
      {"-170141183460469231731687303715884105729", Record(kSignBit, 1), 1},
      // 2^128 - 1 is the largest number that fits the record.
      {"340282366920938463463374607431768211455", kMinusOne, 1},
      {"-340282366920938463463374607431768211455", kMinusOne, 1},
  });
}

// The digit that takes the number to 2^128 or beyond is still included, modulo 2^128, and later
// ones are ignored. In the third case the first 39 digits are exactly 2^128 and leave 0; going on
// through "789" would leave 789 instead.
TEST(Int128FromStringTest, DigitsAfterReaching2To128ArePassedOver) {
  ExpectReads({
      {"340282366920938463463374607431768211456", kZero, 1},
      {"-340282366920938463463374607431768211456", kZero, 1},
      {"+340282366920938463463374607431768211456789", kZero, 1},
      {"000340282366920938463463374607431768211456", kZero, 1},
      // 39 digits reach 2^128 at the last digit.
      {"999999999999999999999999999999999999999",
       Record(0xf050fe938943acc4, 0x5f65567fffffffff), 1},
      {"-4444444444444444444444444444444444444449999",
       Record(0x4e5ce2ec3d01a21e, 0x63497bc71c71c71c), 1},
      // The 39-digit prefix fits; the 40th digit reaches 2^128.
      {"1000000000000000000000000000000000000000",
       Record(0xf050fe938943acc4, 0x5f65568000000000), 1},
      {"12345678901234567890123456789012345678901234",
       Record(0xa0c92075c0dbf3b8, 0xacbc5f96ce3f0ad2), 1},
  });
}

// The 14 characters and their terminator fit in the 16-byte record. Storing any part of the result
// before the last digit is read would destroy text still to be parsed.
TEST(Int128FromStringTest, TextMayShareTheResultRecord) {
  Int128 r;
  std::memcpy(r.bytes, " -123456789012", 15);
  EXPECT_EQ(Int128FromString(&r, reinterpret_cast<const char*>(r.bytes)), 0);
  EXPECT_EQ(r, Record(kAllOnes, kAllOnes - 123456789012 + 1));
}

// Several values sit on either side of 2^32, 2^64, 10^19 and 10^38, where a conversion working in
// chunks could drop the zeros inside a number or print extra ones in front.
TEST(Int128ToStringTest, WritesSignAndDigitsOnly) {
  struct Case {
    uint64_t high, low;
    const char* text;
  };
  const Case kCases[] = {
      {0x0000000000000000, 0x0000000000000000, "0"},
      {0x0000000000000000, 0x0000000000000001, "1"},
      {0xffffffffffffffff, 0xffffffffffffffff, "-1"},
      {0x0000000000000000, 0x0000000000000009, "9"},
      {0x0000000000000000, 0x000000000000000a, "10"},
      {0x0000000000000000, 0x0000000000000063, "99"},
      {0x0000000000000000, 0x0000000000000064, "100"},
      {0x0000000000000000, 0x00000000ffffffff, "4294967295"},
      {0x0000000000000000, 0x0000000100000000, "4294967296"},
      {0x0000000000000000, 0xffffffffffffffff, "18446744073709551615"},
      {0x0000000000000001, 0x0000000000000000, "18446744073709551616"},
      {0x0000000000000000, 0x8ac7230489e7ffff, "9999999999999999999"},
      {0x0000000000000000, 0x8ac7230489e80000, "10000000000000000000"},
      {0x0000000000000000, 0x8ac7230489e80001, "10000000000000000001"},
      {0x0000000100000000, 0x0000000000000000, "79228162514264337593543950336"},
      {0x4b3b4ca85a86c47a, 0x098a223fffffffff,
       "99999999999999999999999999999999999999"},
      {0x4b3b4ca85a86c47a, 0x098a224000000000,
       "100000000000000000000000000000000000000"},
      {0x4b3b4ca85a86c47a, 0x098a224000000001,
       "100000000000000000000000000000000000001"},
      {0x8ac7230489e80000, 0x0000000000000000,
       "-155814926183842947303374607431768211456"},
      {0x7fffffffffffffff, 0xffffffffffffffff,
       "170141183460469231731687303715884105727"},
      {0x8000000000000000, 0x0000000000000000,
       "-170141183460469231731687303715884105728"},
      {0x8000000000000000, 0x0000000000000001,
       "-170141183460469231731687303715884105727"},
      {0xffffffffffffffff, 0x0000000000000000, "-18446744073709551616"},
      {0xffffffffffffffff, 0x7538dcfb76180000, "-10000000000000000000"},
  };
  for (const Case& c : kCases) {
    const Int128 value = Record(c.high, c.low);
    // The 8 spare bytes leave a marked tail even after the longest text, so a write past the count
    // is seen inside the array.
    char text[NUMVALE_INT128_TEXT_MAX + 8];
    std::memset(text, '#', sizeof text);
    const int32_t n = Int128ToString(&value, text);
    const size_t length = std::strlen(c.text);
    // A wrong count ends the test here, because the comparisons below split the buffer at this
    // length.
    ASSERT_EQ(n, static_cast<int32_t>(length)) << c.text;
    EXPECT_EQ(std::string(text, length), c.text);
    // Nothing past the returned count is written, not even a terminator.
    EXPECT_EQ(std::string(text + length, sizeof text - length),
              std::string(sizeof text - length, '#'))
        << c.text;
  }
}

// The smallest value has the longest text, 40 characters, which covers all 16 bytes of the record.
// The value must therefore be taken in completely before the first character is stored.
TEST(Int128ToStringTest, TextMayShareTheValueRecord) {
  char buffer[NUMVALE_INT128_TEXT_MAX];
  const Int128 min = kMin;
  std::memcpy(buffer, &min, sizeof min);
  const int32_t n =
      Int128ToString(reinterpret_cast<const Int128*>(buffer), buffer);
  // The buffer has no room for a terminator and none is written, so the string is built from the
  // count.
  EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)),
            "-170141183460469231731687303715884105728");
}

TEST(Int128ToStringTest, EveryTextReadsBackBitForBit) {
  for (const Int128& value : RoundTripValues()) {
    char text[NUMVALE_INT128_TEXT_MAX + 1];
    const int32_t n = Int128ToString(&value, text);
    ASSERT_GE(n, 1);
    ASSERT_LE(n, NUMVALE_INT128_TEXT_MAX);
    // Int128FromString finds the end of its text by the terminator, which Int128ToString does not
    // supply; the extra array element is for this byte.
    text[n] = '\0';
    const char* digits = text[0] == '-' ? text + 1 : text;
    // Only a lone "0" may start with a zero digit. This also rejects "-0", which would read back
    // as the same record and so pass the comparison below.
    EXPECT_TRUE(digits[0] != '0' || n == 1) << "leading zero in " << text;
    Int128 back;
    EXPECT_EQ(Int128FromString(&back, text), 0) << text;
    EXPECT_EQ(back, value) << text;
  }
}

// 38 is the largest length at which every number fits: 10^38 - 1 is below 2^127, while 39 nines
// are not. For 3 digits the texts are "100", "-100", "999" and "-999".
TEST(Int128FromStringTest, DecimalTextOfEveryLengthReadsBackUnchanged) {
  // Powers of ten and runs of nines from 1 to 38 digits, both signs.
  for (int digits = 1; digits <= 38; ++digits) {
    for (const std::string& magnitude :
         {"1" + std::string(static_cast<size_t>(digits - 1), '0'),
          std::string(static_cast<size_t>(digits), '9')}) {
      for (const std::string& text : {magnitude, "-" + magnitude}) {
        // ReadInRange also expects status 0, so a text wrongly refused is reported even if its
        // record happens to print correctly.
        EXPECT_EQ(ToText(ReadInRange(text.c_str())), text);
      }
    }
  }
}

}  // namespace
}  // namespace numvale::test
