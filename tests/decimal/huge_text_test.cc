// Texts of hundreds of millions and of more than 2^31 characters, far past
// what int counts hold: each reads as its true value under the decimal128
// context (34 digits, adjusted exponents -6143 .. 6144, subnormals down to
// 1E-6176, half-even), with the status that value gives, through all three
// text exports. The expected values follow from those limits, as worked out
// beside each case; Python's decimal module, under the same context, reads
// each of these texts as the same value with the same conditions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support.h"

namespace numvale::test {
namespace {

constexpr uint32_t kOverflow =
    NUMVALE_OVERFLOW | NUMVALE_INEXACT | NUMVALE_ROUNDED;  // 0x00000A20
constexpr uint32_t kUnderflowToZero = NUMVALE_UNDERFLOW | NUMVALE_SUBNORMAL |
                                      NUMVALE_ROUNDED | NUMVALE_CLAMPED |
                                      NUMVALE_INEXACT;  // 0x00003C20

struct Read {
  std::string value;
  uint32_t status;
};

Read ReadText(const char* text) {
  Decfloat34 record;
  const uint32_t status = Decfloat34FromString(&record, text);
  return {ToText(record), status};
}

std::string Sum(const std::string& left, const char* right) {
  char buffer[NUMVALE_DECIMAL_TEXT_SIZE] = {};
  std::strcpy(buffer, right);
  DecimalAdd(left.c_str(), buffer);
  return buffer;
}

// 147,483,700 digits: with an exponent of about 2E9 their count takes the
// sum of the two past 2^31.
constexpr size_t kManyZeros = 147483700;

TEST(HugeTextTest, HugeNumberOverflows) {
  // 1E+(147483700 + 1999999999): far above the largest finite value,
  // 9.99...9E+6144, so Infinity; the first and only nonzero digit is kept
  // and every dropped digit is zero, but overflow is always inexact.
  const std::string huge = "1" + std::string(kManyZeros, '0') + "E+1999999999";
  const Read read = ReadText(huge.c_str());
  EXPECT_EQ("Infinity", read.value);
  EXPECT_EQ(kOverflow, read.status);
  EXPECT_EQ("Infinity", Sum(huge, "1"));
  EXPECT_EQ(1, DecimalCompare(huge.c_str(), "1"));
  EXPECT_EQ(-1, DecimalCompare("1", huge.c_str()));
  EXPECT_EQ(1, DecimalCompare(huge.c_str(),
                              "9.999999999999999999999999999999999E+6144"));

  const std::string negative = "-" + huge;
  EXPECT_EQ("-Infinity", ReadText(negative.c_str()).value);
  EXPECT_EQ(-1, DecimalCompare(negative.c_str(), "-1"));
}

TEST(HugeTextTest, TinyNumberUnderflowsToZero) {
  // 1E-(147483701 + 1999999999): far below half the smallest subnormal,
  // 1E-6176, so zero at the smallest exponent, clamped there.
  const std::string tiny =
      "0." + std::string(kManyZeros, '0') + "1E-1999999999";
  const Read read = ReadText(tiny.c_str());
  EXPECT_EQ("0E-6176", read.value);
  EXPECT_EQ(kUnderflowToZero, read.status);
  // Zero plus zero keeps the smaller exponent; engineering form.
  EXPECT_EQ("0.00E-6174", Sum(tiny, "0E-6176"));
  EXPECT_EQ(0, DecimalCompare(tiny.c_str(), "0"));
  EXPECT_EQ(-1, DecimalCompare(tiny.c_str(), "1E-6176"));
  EXPECT_EQ(1, DecimalCompare("1", tiny.c_str()));

  const std::string negative = "-" + tiny;
  EXPECT_EQ("-0E-6176", ReadText(negative.c_str()).value);
}

// "258" repeated to 2^31 + 16 digits (715,827,888 times): a digit count
// that does not fit in int. The text sits in one buffer as
// "0." DIGITS "E-2147483630", read from three places.
TEST(HugeTextTest, TextOfMoreThan2To31Digits) {
  if (sizeof(void*) < 8) {
    GTEST_SKIP() << "a text of 2^31 + 16 characters does not fit in a 32-bit "
                    "address space (the Windows DLL under Wine)";
  }
  const size_t digits = (size_t{1} << 31) + 16;
  const char kExponent[] = "E-2147483630";
  std::vector<char> text(2 + digits + sizeof kExponent);
  char* start = text.data() + 2;
  std::memcpy(start, "258", 3);
  for (size_t filled = 3; filled < digits; filled *= 2) {
    std::memcpy(start + filled, start, std::min(filled, digits - filled));
  }
  text[0] = '0';
  text[1] = '.';

  // The first 34 digits are 258...2582 and the 35th is 5, followed by
  // nonzero digits: above the tie, so the last digit rounds up to 3.
  const char kRounded[] = "2582582582582582582582582582582583";

  start[digits] = '\0';
  // DIGITS: adjusted exponent 2^31 + 15, far above 6144.
  Read read = ReadText(start);
  EXPECT_EQ("Infinity", read.value);
  EXPECT_EQ(kOverflow, read.status);

  // "0." DIGITS: 0.2582...
  read = ReadText(text.data());
  EXPECT_EQ(std::string("0.") + kRounded, read.value);
  EXPECT_EQ(NUMVALE_INEXACT | NUMVALE_ROUNDED, read.status);

  // DIGITS "E-2147483630": the 34 digits kept have exponent
  // 2^31 + 16 - 34 - 2147483630 = 0, an integer.
  std::memcpy(start + digits, kExponent, sizeof kExponent);
  read = ReadText(start);
  EXPECT_EQ(kRounded, read.value);
  EXPECT_EQ(NUMVALE_INEXACT | NUMVALE_ROUNDED, read.status);
}

}  // namespace
}  // namespace numvale::test
