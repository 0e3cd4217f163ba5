// The exports that do not make decNumber's own calls, against those calls:
// Decfloat34Div (binary division where it applies) against decNumberDivide;
// DecimalAdd and DecimalCompare, which read each text straight to a number
// (or add and order texts that read exactly without decNumber), against
// reading it into a record and decoding that, and DecimalAdd's printing
// against decNumberToEngString; Decfloat34ToString, which prints the
// declets itself, against decimal128ToString. decNumber is linked into this
// program directly, as the oracle.
//
// NUMVALE_ORACLE_CASES sets the random cases per export (default 200000;
// tests/support.h); scripts/differential runs this program with millions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "decnumber_oracle.h"
#include "differential/group_operands.h"
#include "support.h"

namespace numvale::test {
namespace {

constexpr long kRandomCases = 200000;  // per export, by default

std::string ToStringExport(const ::Decfloat34& record) {
  char text[NUMVALE_DECIMAL_TEXT_SIZE];
  std::memset(text, 'x', sizeof text);
  const int32_t length = Decfloat34ToString(&record, text);
  const std::string written = text;
  // The length returned is the length written.
  EXPECT_EQ(static_cast<size_t>(length), written.size()) << written;
  return written;
}

std::string TextAdd(const std::string& left, const std::string& right) {
  return SumInBuffer(DecimalAdd, left, right);
}

// DecimalAdd and DecimalCompare of two texts against decNumber's calls;
// each difference counts, and the first ten are reported.
void CheckSum(const std::string& left, const std::string& right,
              long* differences) {
  const std::string expected = decnumber::TextSum(left, right);
  const std::string seen = TextAdd(left, right);
  if (seen != expected && ++*differences <= 10) {
    ADD_FAILURE() << left << " + " << right << ": " << seen << ", decNumber "
                  << expected;
  }
}

void CheckOrder(const std::string& left, const std::string& right,
                long* differences) {
  const int32_t expected = decnumber::TextOrder(left, right);
  const int32_t seen = DecimalCompare(left.c_str(), right.c_str());
  if (seen != expected && ++*differences <= 10) {
    ADD_FAILURE() << left << " <=> " << right << ": " << seen << ", decNumber "
                  << expected;
  }
}

::Decfloat34 Divide(const ::Decfloat34& a, const ::Decfloat34& b) {
  ::Decfloat34 quotient = a;
  Decfloat34Div(&quotient, &b);
  return quotient;
}

// Random decimal texts: every digit count up to 34, exponents across the
// whole range and near 0, zeros, subnormals, infinities and NaNs with
// payloads. They are short enough to be read exactly as they are.
class TextSource {
 public:
  explicit TextSource(uint64_t seed) : random_(seed) {}

  std::string Next() {
    const unsigned kind = Below(100);
    std::string text = Below(2) ? "-" : "";
    if (kind < 3) return text + "Infinity";
    if (kind < 8) {
      text += Below(3) ? "NaN" : "sNaN";
      return text + Digits(Below(34));  // no payload, or up to 33 digits
    }
    const unsigned count = kind < 15 ? 1 : 1 + Below(34);
    const std::string digits = kind < 12 ? "0" : Digits(count);
    int exponent;
    switch (Below(4)) {
      case 0:
        exponent = -6176 + static_cast<int>(Below(80));
        break;  // subnormal
      case 1:
        exponent = 6111 - static_cast<int>(Below(80));
        break;  // largest
      case 2:
        exponent = static_cast<int>(Below(61)) - 45;
        break;  // near 0
      default:
        exponent = static_cast<int>(Below(12288)) - 6176;
        break;
    }
    return text + digits + "E" + std::to_string(exponent);
  }

  unsigned Below(unsigned n) {
    return std::uniform_int_distribution<unsigned>(0, n - 1)(random_);
  }

  uint64_t Bits() { return random_(); }

 private:
  std::string Digits(unsigned count) {
    std::string digits;
    for (unsigned i = 0; i < count; ++i) {
      digits += static_cast<char>('0' + Below(10));
    }
    return digits;
  }

  std::mt19937_64 random_;
};

// The right operand: another random text, or a zero that leaves the left
// operand's value and exponent as they are (so that the sum is any value
// a record holds), or the left operand negated (a zero with its exponent).
std::string RightOperand(TextSource& source, const std::string& left) {
  switch (source.Below(4)) {
    case 0:
      return "0E+6144";
    case 1:
      return "-0E+6144";
    case 2:
      return left[0] == '-' ? left.substr(1) : "-" + left;
    default:
      return source.Next();
  }
}

TEST(DecimalAddPrinting, AgreesWithDecNumberOnRandomSums) {
  TextSource source(15);
  const long cases = RandomCases(kRandomCases);
  long differences = 0;
  for (long i = 0; i < cases; ++i) {
    const std::string left = source.Next();
    const std::string right = RightOperand(source, left);
    CheckSum(left, right, &differences);
  }
  EXPECT_EQ(differences, 0) << "of " << cases << " sums";
}

// The edges of the layout: plain and exponential forms, each shift to a
// multiple of three with and without padding, zeros with every exponent
// remainder, the extremes, specials, and the buffer holding both operands.
TEST(DecimalAddPrinting, AgreesWithDecNumberOnEdges) {
  const char* const kLeft[] = {"0",
                               "-0",
                               "0E-1",
                               "0E-2",
                               "0E-3",
                               "0E-6",
                               "0E-7",
                               "0E-8",
                               "0E+1",
                               "0E+2",
                               "0E+3",
                               "-0E+4",
                               "0E-6176",
                               "0E+6111",
                               "-0E-6175",
                               "1",
                               "10",
                               "1E+1",
                               "1E+2",
                               "1E+3",
                               "12E+3",
                               "123E+3",
                               "1234E+3",
                               "0.000001",
                               "0.0000001",
                               "1E-7",
                               "12E-8",
                               "123E-9",
                               "1.5E-7",
                               "-999999999E-20",
                               "9999999999999999999999999999999999E+6111",
                               "1E-6176",
                               "12E-6176",
                               "1234567890123456789012345678901234E-6176",
                               "1E-6143",
                               "Infinity",
                               "-Infinity",
                               "NaN",
                               "-NaN",
                               "NaN0",
                               "NaN00012",
                               "sNaN",
                               "-sNaN999999999999999999999999999999999",
                               "1E+6144",
                               "-123.456",
                               "0.1",
                               "1234567890123456789012345678901234"};
  for (const char* left : kLeft) {
    for (const char* right : {"0E+6144", "-0E+6144", "0", "1E-6176", "1E+5"}) {
      EXPECT_EQ(TextAdd(left, right), decnumber::TextSum(left, right))
          << left << " + " << right;
    }
    char same[NUMVALE_DECIMAL_TEXT_SIZE] = {};
    std::strcpy(same, left);
    DecimalAdd(same, same);
    EXPECT_EQ(std::string(same), decnumber::TextSum(left, left))
        << left << " twice";
  }
}

// Random records: canonical values from random texts, and random bit
// patterns (non-canonical declets, every combination field).
::Decfloat34 RandomRecord(TextSource& source) {
  if (source.Below(4) == 0) {
    const uint64_t high = source.Bits();
    return Decfloat34Bits(high, source.Bits());
  }
  return Dec(source.Next().c_str());
}

TEST(Division, AgreesWithDecNumberOnRandomOperands) {
  TextSource source(34);
  const long cases = RandomCases(kRandomCases);
  long differences = 0;
  for (long i = 0; i < cases; ++i) {
    const ::Decfloat34 a = RandomRecord(source);
    const ::Decfloat34 b = RandomRecord(source);
    const ::Decfloat34 expected = decnumber::Divide(a, b);
    const ::Decfloat34 seen = Divide(a, b);
    if (!SameBytes(seen, expected) && ++differences <= 10) {
      ADD_FAILURE() << Hex(a) << " / " << Hex(b) << ": " << Hex(seen)
                    << ", decNumber " << Hex(expected);
    }
  }
  EXPECT_EQ(differences, 0) << "of " << cases << " quotients";
}

// Division works on binary coefficients decoded from declets. A
// coefficient with one non-zero digit, at each of the 34 places, divided by
// 1 must come back as it went in, and divided by itself give 1; a
// coefficient whose three-digit groups all differ shows any declet out of
// place.
TEST(Division, KeepsEveryDigitInPlace) {
  for (int place = 0; place < 34; ++place) {
    for (const char digit : {'1', '7', '9'}) {
      std::string coefficient(static_cast<size_t>(place) + 1, '0');
      coefficient[0] = digit;
      for (const std::string exponent : {"E0", "E-20", "E+100"}) {
        const ::Decfloat34 a = Dec((coefficient + exponent).c_str());
        EXPECT_EQ(Hex(Divide(a, Dec("1"))), Hex(a)) << coefficient << exponent;
        EXPECT_EQ(ToText(Divide(a, a)), "1") << coefficient << exponent;
      }
    }
  }
  const ::Decfloat34 distinct = Dec("1002003004005006007008009010011012");
  EXPECT_EQ(Hex(Divide(distinct, Dec("1"))), Hex(distinct));
  EXPECT_EQ(ToText(Divide(distinct, Dec("1E+33"))),
            "1.002003004005006007008009010011012");
  EXPECT_EQ(Hex(Divide(Dec("1"), distinct)),
            Hex(decnumber::Divide(Dec("1"), distinct)));
  EXPECT_EQ(ToText(Divide(Dec("2004006008010012014016018020022024"), distinct)),
            "2");
}

// Texts chosen to break a reading that takes a shortcut: ties and sticky
// digits at the 35th digit, roundings that carry into a new digit or into
// overflow, both ends of the exponent range and of the subnormal range,
// clamping of large exponents, zeros, NaN payloads of every length, and
// syntax that is nearly valid.
const char* const kAdversarialTexts[] = {
    "12345678901234567890123456789012345",
    "12345678901234567890123456789012355",
    "123456789012345678901234567890123450",
    "123456789012345678901234567890123451",
    "1234567890123456789012345678901234500001",
    "-99999999999999999999999999999999995",
    "9999999999999999999999999999999999.5",
    "99999999999999999999999999999999995E+6111",
    "9999999999999999999999999999999999E+6111",
    "9999999999999999999999999999999999E+6112",
    "1E+6144",
    "1E+6145",
    "-1E+6145",
    "1E+6120",
    "123E+6110",
    "0E+9999",
    "-0E-9999",
    "0E+6112",
    "0E-6177",
    "1E-6176",
    "1E-6177",
    "5E-6177",
    "15E-6177",
    "25E-6177",
    "251E-6178",
    "1E-6143",
    "9999999999999999999999999999999999E-6176",
    "99999999999999999999999999999999995E-6177",
    "0.000000000000000000000000000000000000",
    "-0",
    "+0.0",
    ".5",
    "5.",
    "-.0E-3",
    "NaN",
    "-NaN",
    "nan1",
    "sNaN",
    "-sNaN0",
    "NaN000000000000000000000000000000001",
    "NaN999999999999999999999999999999999",
    "NaN9999999999999999999999999999999999",
    "sNaN123456789012345678901234567890123",
    "Inf",
    "-infinity",
    "INFINITY",
    "Infinit",
    "",
    "-",
    "+",
    ".",
    "E5",
    "1E",
    "1E+",
    "1e-",
    "1.2.3",
    "1 ",
    " 1",
    "1x",
    "++1",
    "1E+1.5",
    "0x10",
    "1E2147483647",
    "1E-2147483648",
    "1E+999999999",
    "1E-999999999",
};

TEST(TextOperands, AgreeWithReadingIntoRecordsOnAdversarialTexts) {
  for (const char* left : kAdversarialTexts) {
    for (const char* right : kAdversarialTexts) {
      ASSERT_EQ(TextAdd(left, right), decnumber::TextSum(left, right))
          << "'" << left << "' + '" << right << "'";
      ASSERT_EQ(DecimalCompare(left, right), decnumber::TextOrder(left, right))
          << "'" << left << "' <=> '" << right << "'";
    }
  }
}

TEST(TextOperands, CompareAgreesWithReadingIntoRecordsOnRandomTexts) {
  TextSource source(43);
  const long cases = RandomCases(kRandomCases);
  long differences = 0;
  for (long i = 0; i < cases; ++i) {
    const std::string left = source.Next();
    const std::string right = RightOperand(source, left);
    CheckOrder(left, right, &differences);
  }
  EXPECT_EQ(differences, 0) << "of " << cases << " comparisons";
}

// Pairs of texts that are near in value: one number written again with
// its point moved and the exponent to match, with leading or trailing
// zeros added, with one digit one up or down, or with its 34th digit and
// more, and with the other sign or the same: the order is decided by the
// last places, by trailing zeros, or by the rounding of the 35th digit, and
// the sum is exact, cancels to a zero, or carries into a 35th digit.
TEST(TextOperands, AgreeWithReadingIntoRecordsOnNearTexts) {
  TextSource source(45);
  const long cases = RandomCases(kRandomCases);
  long differences = 0;
  for (long i = 0; i < cases; ++i) {
    const unsigned count = 1 + source.Below(36);
    std::string digits;
    for (unsigned k = 0; k < count; ++k) {
      digits += static_cast<char>('0' + source.Below(10));
    }
    int exponent;
    switch (source.Below(3)) {
      case 0:
        exponent = -6176 - static_cast<int>(source.Below(40)) +
                   static_cast<int>(source.Below(40));
        break;
      case 1:
        exponent =
            6111 - static_cast<int>(count) + static_cast<int>(source.Below(40));
        break;
      default:
        exponent = static_cast<int>(source.Below(41)) - 20;
        break;
    }
    const std::string sign = source.Below(2) ? "-" : "";
    const std::string left = sign + digits + "E" + std::to_string(exponent);
    std::string other = digits;
    int other_exponent = exponent;
    switch (source.Below(5)) {
      case 0: {  // trailing zeros
        const unsigned zeros = source.Below(4);
        other += std::string(zeros, '0');
        other_exponent -= static_cast<int>(zeros);
        break;
      }
      case 1:  // leading zeros
        other = std::string(source.Below(4), '0') + other;
        break;
      case 2: {  // one digit changed
        const size_t at = source.Below(count);
        other[at] = static_cast<char>(other[at] == '9'   ? '8'
                                      : other[at] == '0' ? '1'
                                                         : other[at] + 1);
        break;
      }
      case 3:  // a 35th digit
        other += static_cast<char>('0' + source.Below(10));
        other_exponent -= 1;
        break;
      default:
        break;
    }
    // The point moved into, or ahead of, the digits.
    const size_t point = source.Below(static_cast<unsigned>(other.size()) + 1);
    const int moved = static_cast<int>(other.size() - point);
    other.insert(point, ".");
    const std::string other_sign = source.Below(2) ? "" : "-";
    const std::string right =
        other_sign + other + "E" + std::to_string(other_exponent + moved);
    CheckOrder(left, right, &differences);
    CheckSum(left, right, &differences);
  }
  EXPECT_EQ(differences, 0) << "of " << cases << " pairs";
}

// One value written in two layouts, DecimalCompare against decNumber: the
// full stop anywhere in the digits, ahead of them ("0.", ".") or after them,
// a fraction's leading zeros, leading and trailing zeros, with an exponent
// or without; a coefficient of exactly 34 digits, or one that trailing
// zeros take past 34; exponents near 0 and at both ends of the range,
// clamped ones included. The other text is the same value, or one with a
// digit one up or down, or one with one more digit: the order is decided
// at a place where the two texts' full stops split their digits
// differently.
class LayoutSource {
 public:
  explicit LayoutSource(uint64_t seed) : source_(seed) {}

  std::pair<std::string, std::string> Next() {
    const unsigned count = source_.Below(3) == 0 ? 34 : 1 + source_.Below(34);
    std::string digits(1, static_cast<char>('1' + source_.Below(9)));
    while (digits.size() < count) {
      digits += static_cast<char>('0' + source_.Below(10));
    }
    int exponent;  // of the last digit
    switch (source_.Below(4)) {
      case 0:
        exponent = -6176 + static_cast<int>(source_.Below(8));
        break;
      case 1:  // up to the largest adjusted exponent, 6144
        exponent = 6145 - static_cast<int>(count + source_.Below(8));
        break;
      default:
        exponent =
            static_cast<int>(source_.Below(41)) - 20 - static_cast<int>(count);
        break;
    }
    const bool negative = source_.Below(2) != 0;
    std::string other = digits;
    int other_exponent = exponent;
    switch (source_.Below(4)) {
      case 0: {  // one digit one up or down
        const size_t at = source_.Below(count);
        const char d = other[at];
        other[at] =
            static_cast<char>(d == '9'   ? '8'
                              : d == '0' ? '1'
                                         : d + (source_.Below(2) ? 1 : -1));
        break;
      }
      case 1:  // one more digit, 0 or not
        other += static_cast<char>('0' + source_.Below(10));
        --other_exponent;
        break;
      default:
        break;
    }
    return {Layout(negative, digits, exponent),
            Layout(negative != (source_.Below(8) == 0), other, other_exponent)};
  }

 private:
  std::string Layout(bool negative, std::string digits, int exponent) {
    std::string text = negative ? "-" : source_.Below(8) == 0 ? "+" : "";
    const unsigned trailing = source_.Below(3) == 0 ? source_.Below(4) : 0;
    digits += std::string(trailing, '0');
    exponent -= static_cast<int>(trailing);
    switch (source_.Below(4)) {
      case 0:  // no full stop
        if (source_.Below(4) == 0) digits.insert(0, source_.Below(3), '0');
        break;
      case 1: {  // ahead of the digits, after zeros of the fraction
        const unsigned zeros = source_.Below(4);
        exponent += static_cast<int>(digits.size() + zeros);
        digits =
            (source_.Below(2) ? "0." : ".") + std::string(zeros, '0') + digits;
        break;
      }
      default: {  // within the digits or after them
        const size_t point =
            1 + source_.Below(static_cast<unsigned>(digits.size()));
        exponent += static_cast<int>(digits.size() - point);
        digits.insert(point, ".");
        break;
      }
    }
    text += digits;
    if (exponent != 0 || source_.Below(2) == 0) {
      text += (source_.Below(2) ? "E" : "e") + std::to_string(exponent);
    }
    return text;
  }

  TextSource source_;
};

TEST(TextOperands, CompareAgreesWithReadingIntoRecordsOnLayouts) {
  LayoutSource source(51);
  const long cases = RandomCases(kRandomCases);
  long differences = 0;
  for (long i = 0; i < cases; ++i) {
    const auto [left, right] = source.Next();
    CheckOrder(left, right, &differences);
    CheckOrder(right, left, &differences);
  }
  EXPECT_EQ(differences, 0) << "of " << 2 * cases << " comparisons";
}

// Sums of long coefficients, which are added on binary coefficients: two
// of up to 34 digits with exponents 0 to 40 apart, so that the sum carries
// into a 35th digit and more and is rounded; a tie at the first dropped
// digit, alone or with a sticky digit far below; the other operand negated
// with its last digits changed, so that the sum cancels to a zero or to a
// few digits; zeros of every sign and exponent, in range and clamped as
// they are read; exponents near 0 and at both ends of the range, where a
// rounding overflows and a subnormal sum stays exact; and short texts
// beside long ones.
class LongSumSource {
 public:
  explicit LongSumSource(uint64_t seed) : source_(seed) {}

  // A pair of texts, left and right.
  std::pair<std::string, std::string> Next() {
    const unsigned left_count = source_.Below(2) ? 34 : 1 + source_.Below(34);
    std::string left = Digits(left_count);
    int left_exponent;
    switch (source_.Below(4)) {
      case 0:  // the largest exponents, where rounding may overflow, and
               // a few past them, clamped as the text is read
        left_exponent = 6121 - static_cast<int>(source_.Below(55));
        break;
      case 1:  // the smallest, subnormal ones
        left_exponent = -6176 + static_cast<int>(source_.Below(45));
        break;
      default:
        left_exponent = static_cast<int>(source_.Below(13)) - 6;
        break;
    }
    const int gap = static_cast<int>(source_.Below(41));
    int right_exponent =
        source_.Below(2) ? left_exponent - gap : left_exponent + gap;
    std::string right;
    bool right_opposite = source_.Below(2) != 0;
    switch (source_.Below(6)) {
      case 0: {  // a tie (or just above it) below the left's last digit
        right = "5" + std::string(source_.Below(12), '0');
        if (source_.Below(2))
          right += std::string(source_.Below(20), '0') + "1";
        right_exponent = left_exponent - static_cast<int>(right.size());
        if (source_.Below(2)) left.back() = source_.Below(2) ? '4' : '5';
        break;
      }
      case 1: {  // the left negated, its last digits changed or kept
        right = left;
        const unsigned changed = source_.Below(4);
        for (unsigned k = 0; k < changed && k < right.size(); ++k) {
          right[right.size() - 1 - k] =
              static_cast<char>('0' + source_.Below(10));
        }
        const unsigned zeros = source_.Below(3);  // the same value, longer
        if (right.size() + zeros <= 34) right += std::string(zeros, '0');
        right_exponent = left_exponent - static_cast<int>(zeros);
        right_opposite = true;
        break;
      }
      case 2:  // a zero, maybe with an exponent clamped as it is read
        right = "0";
        if (source_.Below(4) == 0) {
          right_exponent = source_.Below(2)
                               ? 6112 + static_cast<int>(source_.Below(40))
                               : -6177 - static_cast<int>(source_.Below(40));
        }
        break;
      case 3:  // a short amount with two decimals
        right = Digits(1 + source_.Below(7));
        right_exponent = -2;
        break;
      default:
        right = Digits(source_.Below(2) ? 34 : 1 + source_.Below(34));
        break;
    }
    const bool left_negative = source_.Below(2) != 0;
    const bool right_negative =
        right_opposite ? !left_negative : source_.Below(2) != 0;
    return {Text(left_negative, left, left_exponent),
            Text(right_negative, right, right_exponent)};
  }

 private:
  // Nines now and then, for carries.
  std::string Digits(unsigned count) {
    const bool nines = source_.Below(8) == 0;
    std::string digits;
    for (unsigned i = 0; i < count; ++i) {
      digits += nines ? '9' : static_cast<char>('0' + source_.Below(10));
    }
    return digits;
  }

  // The digits at the exponent, with the point moved into or ahead of
  // them now and then.
  std::string Text(bool negative, std::string digits, int exponent) {
    if (source_.Below(3) == 0) {
      const size_t point =
          source_.Below(static_cast<unsigned>(digits.size()) + 1);
      exponent += static_cast<int>(digits.size() - point);
      digits.insert(point, ".");
    }
    return (negative ? "-" : "") + digits + "E" + std::to_string(exponent);
  }

  TextSource source_;
};

TEST(DecimalAddPrinting, AgreesWithDecNumberOnLongSums) {
  LongSumSource source(47);
  const long cases = RandomCases(kRandomCases);
  long differences = 0;
  for (long i = 0; i < cases; ++i) {
    const auto [left, right] = source.Next();
    CheckSum(left, right, &differences);
  }
  EXPECT_EQ(differences, 0) << "of " << cases << " sums";
}

// Sums, orders and printing at the nine-digit group boundaries
// (group_operands.h).
TEST(TextOperands, AgreeWithDecNumberAtGroupBoundaries) {
  GroupOperands source(49, 34, -6176, 6111);
  const long cases = RandomCases(kRandomCases);
  long differences = 0;
  for (long i = 0; i < cases; ++i) {
    const auto [left, right] = source.SumPair();
    CheckSum(left, right, &differences);
    const auto [near, other] = source.OrderPair();
    CheckOrder(near, other, &differences);
    const ::Decfloat34 record = decnumber::Read(left).record;
    const std::string expected = decnumber::ScientificText(record);
    const std::string seen = ToStringExport(record);
    if (seen != expected && ++differences <= 10) {
      ADD_FAILURE() << Hex(record) << ": " << seen << ", decNumber "
                    << expected;
    }
  }
  EXPECT_EQ(differences, 0) << "of " << 3 * cases << " cases";
}

// Every one of the 1024 declets, canonical or not, at each of the eleven
// places of the coefficient, with the first digit and the exponent set so
// that each layout is reached: an integer, a full stop inside the digits,
// leading zeros after "0.", and an exponent.
TEST(ScientificText, AgreesWithDecNumberOnEveryDecletAtEveryPlace) {
  // The top 18 bits: sign, combination (5 bits) and exponent continuation
  // (12 bits). The exponent is biased by 6176.
  const auto head = [](bool negative, unsigned msd, int exponent) {
    const unsigned biased = static_cast<unsigned>(exponent + 6176);
    const unsigned top = biased >> 12;
    const unsigned combination =
        msd < 8 ? (top << 3) | msd : 0x18 | (top << 1) | (msd & 1);
    return (uint64_t{negative} << 17) | (uint64_t{combination} << 12) |
           (biased & 0xFFF);
  };
  for (const int exponent : {0, -1, -20, -33, -34, -39, -40, 1, 6111, -6176}) {
    for (const unsigned msd : {0u, 1u, 9u}) {
      for (int place = 0; place < 11; ++place) {
        for (unsigned declet = 0; declet < 1024; ++declet) {
          // Bits 109 .. 0: declet 0 is the most significant.
          const int low_bit = 100 - 10 * place;
          uint64_t high = head(declet & 1, msd, exponent) << 46, low = 0;
          if (low_bit >= 64) {
            high |= uint64_t{declet} << (low_bit - 64);
          } else {
            low |= uint64_t{declet} << low_bit;
            if (low_bit > 54) high |= uint64_t{declet} >> (64 - low_bit);
          }
          const ::Decfloat34 record = Decfloat34Bits(high, low);
          ASSERT_EQ(ToStringExport(record), decnumber::ScientificText(record))
              << Hex(record);
        }
      }
    }
  }
}

// Random bit patterns (every combination field, NaN payloads with their
// unused bits set, non-canonical declets), and records of random texts.
TEST(ScientificText, AgreesWithDecNumberOnRandomRecords) {
  TextSource source(44);
  const long cases = RandomCases(kRandomCases);
  long differences = 0;
  for (long i = 0; i < cases; ++i) {
    const ::Decfloat34 record = RandomRecord(source);
    const std::string expected = decnumber::ScientificText(record);
    const std::string seen = ToStringExport(record);
    if (seen != expected && ++differences <= 10) {
      ADD_FAILURE() << Hex(record) << ": " << seen << ", decNumber "
                    << expected;
    }
  }
  EXPECT_EQ(differences, 0) << "of " << cases << " records";
}

}  // namespace
}  // namespace numvale::test
