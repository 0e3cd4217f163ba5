// The binary paths of Decfloat34Add, Decfloat34Div, Decfloat34Compare and
// of decimal64 comparison (src/decimal/fast_paths.h) against decNumber's
// own call sequence under the decimal128 (decimal64) context: the record
// decoded by decimal128ToNumber, decNumberAdd, decNumberDivide or
// decNumberCompare, the result encoded by decimal128FromNumber. decNumber is
// linked into this program directly, as the oracle; the declet tables are
// checked against decNumber's own. The multi-word division beneath
// Decfloat34Div is checked on its own against long division, on operands
// that need its rare correction steps.
//
// NUMVALE_ORACLE_CASES sets the random cases per export (default 300000;
// tests/support.h); scripts/differential's long mode runs 10^8.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "decimal/digit_groups.h"
#include "decimal/fast_paths.h"
#include "decimal/records.h"
#include "decnumber_oracle.h"
#include "differential/group_operands.h"
#include "support.h"

#define DEC_DPD2BIN 1
#define DEC_BIN2DPD 1
#include "decDPD.h"

namespace numvale::test {
namespace {

using decimal::DecodeDecimal128;
using decimal::DecodeDecimal64;
using decimal::EncodeDecimal128;
using decimal::Finite;
using decimal::Pow10;
using decimal::U128;

constexpr long kRandomCases = 300000;  // per export, by default

::Decfloat34 Add(const ::Decfloat34& a, const ::Decfloat34& b) {
  ::Decfloat34 sum = a;
  Decfloat34Add(&sum, &b);
  return sum;
}

// A record from the words the nine-digit groups are encoded to.
::Decfloat34 FromWords(uint64_t high, uint64_t low) {
  ::Decfloat34 record;
  decimal::StoreHostWord(record.bytes, low);
  decimal::StoreHostWord(record.bytes + 8, high);
  return record;
}

// The addition in nine-digit groups, which 32-bit targets' Decfloat34Add
// takes, on finite operands; decNumber's otherwise.
::Decfloat34 AddInGroups(const ::Decfloat34& a, const ::Decfloat34& b) {
  using decimal::HostWord;
  decimal::GroupedFinite x, y, sum;
  if (!dpd::DecodeGroups128(HostWord(a.bytes + 8), HostWord(a.bytes), x.group,
                            &x.exponent, &x.negative) ||
      !dpd::DecodeGroups128(HostWord(b.bytes + 8), HostWord(b.bytes), y.group,
                            &y.exponent, &y.negative) ||
      !decimal::AddGrouped(x, y, &sum)) {
    return decnumber::Add(a, b);
  }
  uint64_t high, low;
  dpd::EncodeGroups128(sum.group, sum.exponent, sum.negative, &high, &low);
  return FromWords(high, low);
}

// The division that shortens exact quotients in nine-digit groups, which
// 32-bit targets' Decfloat34Div takes, on finite operands; decNumber's
// otherwise.
::Decfloat34 DivideInGroups(const ::Decfloat34& a, const ::Decfloat34& b) {
  using decimal::HostWord;
  Finite x, y;
  decimal::GroupedFinite quotient;
  if (!dpd::DecodeDecimal128(HostWord(a.bytes + 8), HostWord(a.bytes), &x) ||
      !dpd::DecodeDecimal128(HostWord(b.bytes + 8), HostWord(b.bytes), &y) ||
      !decimal::DivideGrouped(x, y, &quotient)) {
    return decnumber::Divide(a, b);
  }
  uint64_t high, low;
  dpd::EncodeGroups128(quotient.group, quotient.exponent, quotient.negative,
                       &high, &low);
  return FromWords(high, low);
}

::Decfloat34 Divide(const ::Decfloat34& a, const ::Decfloat34& b) {
  ::Decfloat34 quotient = a;
  Decfloat34Div(&quotient, &b);
  return quotient;
}

// The comparison of decimal64 records on binary coefficients, where both
// are finite, and decNumber's otherwise.
int32_t FastCompare64(const ::Decfloat16& a, const ::Decfloat16& b) {
  decimal64 left, right;
  CopyAcrossByteOrder(&left, a);
  CopyAcrossByteOrder(&right, b);
  Finite x, y;
  if (DecodeDecimal64(left, &x) && DecodeDecimal64(right, &y)) {
    return decimal::CompareFinite(x, y);
  }
  return decnumber::Decimal64Compare(&a, &b);
}

TEST(DecletTables, AreDecNumbersOwn) {
  for (unsigned declet = 0; declet < 1024; ++declet) {
    EXPECT_EQ(decimal::kDeclets.value[declet], DPD2BIN[declet]) << declet;
  }
  for (unsigned value = 0; value < 1000; ++value) {
    EXPECT_EQ(decimal::kDeclets.declet[value], BIN2DPD[value]) << value;
  }
}

// Each declet in each of the five places, beside canonical ones of every
// kind (large digits in every position) in the others.
TEST(DecletTables, FiveCanonicalFindsEveryNonCanonicalDeclet) {
  // 0, 998, 898, 988 and 999, which has every bit set but 8 and 9.
  const unsigned kNeighbours[] = {0, 0xFE, 0x7E, 0xEE, 0xFF};
  for (unsigned place = 0; place < 5; ++place) {
    for (unsigned declet = 0; declet < 1024; ++declet) {
      for (const unsigned neighbour : kNeighbours) {
        uint64_t bits = 0;
        for (unsigned i = 0; i < 5; ++i)
          bits |= uint64_t{i == place ? declet : neighbour} << (10 * i);
        EXPECT_EQ(dpd::FiveCanonical(bits | uint64_t{0x3FFF} << 50),
                  BIN2DPD[DPD2BIN[declet]] == declet)
            << declet << " at " << place;
      }
    }
  }
}

// Operands: random coefficients of every length, short ones, runs of
// nines, powers of ten, values with trailing zeros, zeros; exponents near
// 0, at both ends of the range and uniform; infinities and NaNs with
// payloads, records of random bits (non-canonical declets, every
// combination field), and finite records with one declet replaced by
// random bits. The right operand is often tied to the left one.
class Source {
 public:
  explicit Source(uint64_t seed) : random_(seed) {}

  uint64_t Bits() { return random_(); }
  unsigned Below(unsigned n) { return static_cast<unsigned>(random_() % n); }

  // A random coefficient of up to the given number of digits.
  U128 Digits(int count) {
    const int low = count < 18 ? count : 18;
    const uint64_t bottom = Bits() % Pow10(low).lo;
    if (count <= 18) return U128{bottom, 0};
    const uint64_t top = Bits() % Pow10(count - 18).lo;
    return decimal::Add(decimal::MulWide(top, Pow10(18).lo), U128{bottom, 0});
  }

  U128 Coefficient() {
    switch (Below(10)) {
      case 0:
      case 1:
      case 2:
        return Digits(34);
      case 3:
        return Digits(1 + static_cast<int>(Below(7)));
      case 4:
        return Digits(1 + static_cast<int>(Below(34)));
      case 5:
        return decimal::Sub(Pow10(1 + static_cast<int>(Below(34))), U128{1, 0});
      case 6:
        return decimal::MulLow(U128{1 + Below(9), 0},
                               Pow10(static_cast<int>(Below(34))));
      case 7: {
        const int digits = 1 + static_cast<int>(Below(12));
        const U128 head = decimal::Add(Digits(digits), U128{1, 0});
        const int zeros =
            static_cast<int>(Below(static_cast<unsigned>(35 - digits)));
        return decimal::MulLow(head, Pow10(zeros));
      }
      case 8:
        return U128{0, 0};
      default:
        return Digits(1 + static_cast<int>(Below(34)));
    }
  }

  int32_t Exponent() {
    switch (Below(5)) {
      case 0:
        return -6176 + static_cast<int32_t>(Below(80));
      case 1:
        return 6111 - static_cast<int32_t>(Below(80));
      case 2:
        return static_cast<int32_t>(Below(13)) - 6;
      case 3:
        return static_cast<int32_t>(Below(81)) - 40;
      default:
        return static_cast<int32_t>(Below(12288)) - 6176;
    }
  }

  ::Decfloat34 Record(const Finite& value) {
    const decimal128 encoded = EncodeDecimal128(value);
    ::Decfloat34 record;
    CopyAcrossByteOrder(&record, encoded);
    return record;
  }

  ::Decfloat34 Special() {
    // Infinity, NaN or sNaN; random payload and exponent-continuation bits.
    static const uint64_t kTops[] = {0x78, 0x7C, 0x7E};
    const uint64_t top = kTops[Below(3)] | (Below(2) ? 0x80u : 0u);
    return Decfloat34Bits(top << 56 | (Bits() & ((uint64_t{1} << 56) - 1)),
                          Bits());
  }

  ::Decfloat34 Next() {
    const unsigned kind = Below(100);
    if (kind < 5) return Special();
    if (kind < 12) return Decfloat34Bits(Bits(), Bits());
    ::Decfloat34 record = Record({Coefficient(), Exponent(), Below(2) != 0});
    if (kind < 17) {  // one declet of random bits
      const unsigned bit = 10 * Below(11);
      for (unsigned i = 0; i < 10; ++i) {
        const unsigned at = bit + i, byte = at / 8, mask = 1u << (at % 8);
        if (Below(2))
          record.bytes[byte] = static_cast<uint8_t>(record.bytes[byte] ^ mask);
      }
    }
    return record;
  }

  // The right operand, given the left one.
  ::Decfloat34 Partner(const ::Decfloat34& left) {
    decimal128 encoded;
    CopyAcrossByteOrder(&encoded, left);
    Finite value;
    const bool finite = DecodeDecimal128(encoded, &value);
    switch (finite ? Below(10) : 9) {
      case 0: {  // the same exponent
        return Record({Coefficient(), value.exponent, Below(2) != 0});
      }
      case 1: {  // a nearby exponent
        const int32_t exponent =
            value.exponent + static_cast<int32_t>(Below(81)) - 40;
        if (exponent < -6176 || exponent > 6111) break;
        return Record({Coefficient(), exponent, Below(2) != 0});
      }
      case 2: {  // the same value negated, or the same
        ::Decfloat34 same = left;
        if (Below(2))
          same.bytes[15] = static_cast<uint8_t>(same.bytes[15] ^ 0x80);
        return same;
      }
      case 3: {  // the coefficient one away
        const U128 next = Below(2) && !decimal::IsZero(value.coefficient)
                              ? decimal::Sub(value.coefficient, U128{1, 0})
                              : decimal::Add(value.coefficient, U128{1, 0});
        if (!(next < Pow10(34))) break;
        return Record({next,
                       value.exponent - static_cast<int32_t>(Below(3)) + 1,
                       Below(2) != 0});
      }
      case 4: {  // small divisors: halves, quarters and fifths make ties
        static const uint64_t kSmall[] = {1,  2,  3,  4,  5,  7,   8,
                                          16, 20, 25, 32, 64, 125, 1024};
        return Record({U128{kSmall[Below(14)], 0},
                       static_cast<int32_t>(Below(41)) - 20, Below(2) != 0});
      }
      default:
        break;
    }
    return Next();
  }

 private:
  std::mt19937_64 random_;
};

// The edges as decNumber reads them from text: extremes of the range,
// the subnormal boundary, rounding carries, signed zeros of several
// exponents, specials.
std::vector<::Decfloat34> Edges() {
  const char* const kTexts[] = {"0",
                                "-0",
                                "0E-6176",
                                "-0E-6176",
                                "0E+6111",
                                "-0E+6111",
                                "0E-3",
                                "1",
                                "-1",
                                "2",
                                "3",
                                "7",
                                "10",
                                "0.5",
                                "-0.5",
                                "5E-1",
                                "9",
                                "1E-6176",
                                "-1E-6176",
                                "1E-6143",
                                "1E-6142",
                                "9.999999999999999999999999999999999E-6143",
                                "1.000000000000000000000000000000001E-6143",
                                "1E+6111",
                                "9.999999999999999999999999999999999E+6144",
                                "1.000000000000000000000000000000000E+6144",
                                "5000000000000000000000000000000000",
                                "9999999999999999999999999999999999",
                                "-9999999999999999999999999999999999",
                                "1000000000000000000000000000000000",
                                "5000000000000000000000000000000001E-34",
                                "1234567890123456789012345678901234E-6176",
                                "3E+6111",
                                "4E-6176",
                                "Infinity",
                                "-Infinity",
                                "NaN",
                                "-NaN123",
                                "sNaN",
                                "-sNaN456",
                                "NaN999999999999999999999999999999999"};
  std::vector<::Decfloat34> edges;
  for (const char* text : kTexts) edges.push_back(Dec(text));
  return edges;
}

// Runs check(a, b) over every pair of edges and over random pairs.
template <typename Check>
void OverOperands(uint64_t seed, Check check) {
  const std::vector<::Decfloat34> edges = Edges();
  for (const ::Decfloat34& a : edges) {
    for (const ::Decfloat34& b : edges) check(a, b);
  }
  Source source(seed);
  const long cases = RandomCases(kRandomCases);
  for (long i = 0; i < cases; ++i) {
    const ::Decfloat34 a = source.Next();
    check(a, source.Partner(a));
  }
}

// Runs check(a, b) over the records decNumber reads from pairs of texts,
// next() giving each pair.
template <typename Next, typename Check>
void OverTextPairs(Next next, Check check) {
  const long cases = RandomCases(kRandomCases);
  for (long i = 0; i < cases; ++i) {
    const auto [left, right] = next();
    check(decnumber::Read(left).record, decnumber::Read(right).record);
  }
}

// over(check) runs check(a, b) on each pair of operands.
template <typename Over, typename Export, typename Oracle>
void ExpectSameRecords(Over over, Export operation, Oracle oracle,
                       const char* sign) {
  long differences = 0, cases = 0;
  over([&](const ::Decfloat34& a, const ::Decfloat34& b) {
    ++cases;
    const ::Decfloat34 expected = oracle(a, b);
    const ::Decfloat34 seen = operation(a, b);
    if (!SameBytes(seen, expected) && ++differences <= 10) {
      ADD_FAILURE() << ToText(a) << sign << ToText(b) << " (" << Hex(a) << sign
                    << Hex(b) << "): " << ToText(seen) << ", decNumber "
                    << ToText(expected);
    }
  });
  EXPECT_EQ(differences, 0) << "of " << cases << " cases";
  std::printf("%ld cases, %ld different\n", cases, differences);
}

template <typename Over>
void ExpectSameOrder(Over over) {
  long differences = 0, cases = 0;
  over([&](const ::Decfloat34& a, const ::Decfloat34& b) {
    ++cases;
    const int32_t expected = decnumber::Decfloat34Compare(&a, &b),
                  seen = Decfloat34Compare(&a, &b);
    if (seen != expected && ++differences <= 10) {
      ADD_FAILURE() << ToText(a) << " <=> " << ToText(b) << ": " << seen
                    << ", decNumber " << expected;
    }
  });
  EXPECT_EQ(differences, 0) << "of " << cases << " cases";
  std::printf("%ld cases, %ld different\n", cases, differences);
}

TEST(FastPaths, AdditionGivesDecNumbersRecords) {
  ExpectSameRecords([](auto check) { OverOperands(20, check); }, Add,
                    decnumber::Add, " + ");
}

TEST(FastPaths, AdditionInDigitGroupsGivesDecNumbersRecords) {
  ExpectSameRecords([](auto check) { OverOperands(24, check); }, AddInGroups,
                    decnumber::Add, " + ");
}

TEST(FastPaths, DivisionGivesDecNumbersRecords) {
  ExpectSameRecords([](auto check) { OverOperands(21, check); }, Divide,
                    decnumber::Divide, " / ");
}

TEST(FastPaths, DivisionInDigitGroupsGivesDecNumbersRecords) {
  ExpectSameRecords([](auto check) { OverOperands(25, check); }, DivideInGroups,
                    decnumber::Divide, " / ");
}

// The records of results, on coefficients beside the places where the
// encoding splits them (10^9, 10^18, 10^27, 2^64) and the largest, as
// decNumber reads them from text.
TEST(FastPaths, ResultsEncodeAsDecNumberReadsThem) {
  const auto text = [](U128 x) {
    std::string digits;
    do {
      uint32_t digit;
      x = decimal::DivSmall(x, 10, &digit);
      digits.insert(digits.begin(), static_cast<char>('0' + digit));
    } while (!decimal::IsZero(x));
    return digits;
  };
  std::vector<U128> coefficients = {Pow10(34), U128{0, 1}};
  for (int power = 9; power <= 27; power += 9) {
    coefficients.push_back(Pow10(power));
    for (uint64_t k = 1; k < 1000; k += 37) {  // k * 10^power
      coefficients.push_back(decimal::MulLow(U128{k, 0}, Pow10(power)));
    }
  }
  Source source(32);
  for (int i = 0; i < 1000; ++i) {
    coefficients.push_back(decimal::MulLow(
        decimal::Add(source.Digits(16), U128{1, 0}), Pow10(18)));
  }
  long differences = 0, cases = 0;
  for (const U128 base : coefficients) {
    for (int offset = -1; offset <= 1; ++offset) {
      const U128 c = offset < 0   ? decimal::Sub(base, U128{1, 0})
                     : offset > 0 ? decimal::Add(base, U128{1, 0})
                                  : base;
      if (!(c < Pow10(34))) continue;
      const Finite value{c, static_cast<int32_t>(source.Below(12288)) - 6176,
                         source.Below(2) != 0};
      uint64_t high, low;
      dpd::EncodeDecimal128(value, &high, &low);
      const std::string written = (value.negative ? "-" : "") + text(c) + "E" +
                                  std::to_string(value.exponent);
      ++cases;
      if (!SameBytes(FromWords(high, low), decnumber::Read(written).record) &&
          ++differences <= 10) {
        ADD_FAILURE() << written << ": " << Hex(FromWords(high, low));
      }
    }
  }
  EXPECT_EQ(differences, 0) << "of " << cases << " cases";
}

TEST(FastPaths, ComparisonGivesDecNumbersOrder) {
  ExpectSameOrder([](auto check) { OverOperands(22, check); });
}

// The same at the nine-digit group boundaries (group_operands.h).
TEST(FastPaths, AdditionAtGroupBoundariesGivesDecNumbersRecords) {
  GroupOperands source(26, 34, -6176, 6111);
  ExpectSameRecords(
      [&](auto check) {
        OverTextPairs([&] { return source.SumPair(); }, check);
      },
      Add, decnumber::Add, " + ");
}

TEST(FastPaths, AdditionInDigitGroupsAtGroupBoundariesGivesDecNumbersRecords) {
  GroupOperands source(30, 34, -6176, 6111);
  ExpectSameRecords(
      [&](auto check) {
        OverTextPairs([&] { return source.SumPair(); }, check);
      },
      AddInGroups, decnumber::Add, " + ");
}

TEST(FastPaths, DivisionInDigitGroupsAtGroupBoundariesGivesDecNumbersRecords) {
  GroupOperands source(31, 34, -6176, 6111);
  ExpectSameRecords(
      [&](auto check) {
        OverTextPairs([&] { return source.QuotientPair(); }, check);
      },
      DivideInGroups, decnumber::Divide, " / ");
}

TEST(FastPaths, DivisionAtGroupBoundariesGivesDecNumbersRecords) {
  GroupOperands source(27, 34, -6176, 6111);
  ExpectSameRecords(
      [&](auto check) {
        OverTextPairs([&] { return source.QuotientPair(); }, check);
      },
      Divide, decnumber::Divide, " / ");
}

TEST(FastPaths, ComparisonAtGroupBoundariesGivesDecNumbersOrder) {
  GroupOperands source(28, 34, -6176, 6111);
  ExpectSameOrder([&](auto check) {
    OverTextPairs([&] { return source.OrderPair(); }, check);
  });
}

TEST(FastPaths, Decimal64ComparisonAtGroupBoundariesGivesDecNumbersOrder) {
  GroupOperands source(29, 16, -398, 369);
  const long cases = RandomCases(kRandomCases);
  long differences = 0;
  for (long i = 0; i < cases; ++i) {
    const auto [left, right] = source.OrderPair();
    const ::Decfloat16 a = decnumber::Read64(left),
                       b = decnumber::Read64(right);
    const int32_t expected = decnumber::Decimal64Compare(&a, &b);
    const int32_t fast = FastCompare64(a, b),
                  exported = Decimal64Compare(&a, &b);
    if ((fast != expected || exported != expected) && ++differences <= 10) {
      ADD_FAILURE() << left << " <=> " << right << ": " << fast << " (export "
                    << exported << "), decNumber " << expected;
    }
  }
  EXPECT_EQ(differences, 0) << "of " << cases << " cases";
}

// decimal64 records: random bits (every combination field, non-canonical
// declets), and pairs of finite values with exponents tied to each other.
TEST(FastPaths, Decimal64ComparisonGivesDecNumbersOrder) {
  Source source(23);
  const long cases = RandomCases(kRandomCases);
  long differences = 0;
  for (long i = 0; i < cases; ++i) {
    const uint64_t bits = source.Bits();
    uint64_t other = source.Bits();
    switch (source.Below(4)) {
      case 0:  // the same exponent and combination field
        other = (other & ~(uint64_t{0xFFFC} << 48)) |
                (bits & (uint64_t{0xFFFC} << 48));
        break;
      case 1:  // the same record, or it negated
        other = bits ^ (source.Below(2) ? uint64_t{1} << 63 : 0);
        break;
      case 2:  // a zero coefficient
        other &= ~((uint64_t{1} << 50) - 1) & ~(uint64_t{0x1C} << 56);
        break;
      default:
        break;
    }
    const ::Decfloat16 a = Decfloat16Bits(bits), b = Decfloat16Bits(other);
    for (const auto& [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
      const int32_t expected = decnumber::Decimal64Compare(&x, &y);
      const int32_t fast = FastCompare64(x, y),
                    exported = Decimal64Compare(&x, &y);
      if ((fast != expected || exported != expected) && ++differences <= 10) {
        ADD_FAILURE() << Hex(x) << " <=> " << Hex(y) << ": " << fast
                      << " (export " << exported << "), decNumber " << expected;
      }
    }
  }
  EXPECT_EQ(differences, 0) << "of " << 2 * cases << " cases";
  std::printf("%ld cases, %ld different\n", 2 * cases, differences);
}

// ---- Multi-word division ------------------------------------------------

// u / v one bit at a time by shift and subtract, least significant word
// first: the quotient gets u.size() words, the remainder v.size().
template <typename Word>
void LongDivision(const std::vector<Word>& u, const std::vector<Word>& v,
                  std::vector<Word>* quotient, std::vector<Word>* remainder) {
  constexpr size_t kBits = 8 * sizeof(Word);
  std::vector<Word> divisor = v, rest(v.size() + 1, 0);  // rest < 2v
  divisor.push_back(0);
  quotient->assign(u.size(), 0);
  for (size_t bit = u.size() * kBits; bit-- > 0;) {
    Word carry = (u[bit / kBits] >> (bit % kBits)) & 1;
    for (Word& word : rest) {
      const Word out = static_cast<Word>(word >> (kBits - 1));
      word = static_cast<Word>(word << 1 | carry);
      carry = out;
    }
    size_t top = rest.size();
    while (top > 0 && rest[top - 1] == divisor[top - 1]) --top;
    if (top > 0 && rest[top - 1] < divisor[top - 1]) continue;
    Word borrow = 0;
    for (size_t i = 0; i < rest.size(); ++i) {
      const Word difference = static_cast<Word>(rest[i] - divisor[i] - borrow);
      borrow = rest[i] < divisor[i] || (rest[i] == divisor[i] && borrow != 0);
      rest[i] = difference;
    }
    (*quotient)[bit / kBits] |= static_cast<Word>(Word{1} << (bit % kBits));
  }
  remainder->assign(rest.begin(), rest.end() - 1);
}

template <typename Word>
std::string WordsText(const std::vector<Word>& words) {
  std::string text = "{";
  for (const Word word : words) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%s0x%llx",
                  text.size() > 1 ? ", " : "",
                  static_cast<unsigned long long>(word));
    text += buffer;
  }
  return text + "}";
}

// DivideWords(u, v) against LongDivision; u and v least significant word
// first, v's top word nonzero.
template <typename Word>
::testing::AssertionResult DividesLikeLongDivision(const std::vector<Word>& u,
                                                   const std::vector<Word>& v) {
  std::vector<Word> quotient(u.size() - v.size() + 1), remainder(v.size()),
      expected_quotient, expected_remainder;
  decimal::DivideWords(u.data(), static_cast<int>(u.size()), v.data(),
                       static_cast<int>(v.size()), quotient.data(),
                       remainder.data());
  LongDivision(u, v, &expected_quotient, &expected_remainder);
  expected_quotient.resize(quotient.size());  // the rest is zero: u < base^n
  if (quotient == expected_quotient && remainder == expected_remainder) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << WordsText(u) << " / " << WordsText(v) << ": quotient "
         << WordsText(quotient) << ", remainder " << WordsText(remainder)
         << "; long division " << WordsText(expected_quotient) << ", "
         << WordsText(expected_remainder);
}

struct DivisionCase {
  std::vector<uint64_t> u, v;
};

template <typename Word>
void ExpectCasesDivide(const std::vector<DivisionCase>& cases) {
  for (const DivisionCase& division : cases) {
    EXPECT_TRUE(DividesLikeLongDivision(
        std::vector<Word>(division.u.begin(), division.u.end()),
        std::vector<Word>(division.v.begin(), division.v.end())));
  }
}

// The estimated quotient word is at most 2 too large. The check on the
// divisor's second word takes off one or two; with three or more divisor
// words it can still leave one too many, and the divisor is added back.
// 32-bit words are the division's own where the compiler has no 128-bit
// type (i686), and testable everywhere; divisors have up to four of them.
TEST(DivideWords, ThirtyTwoBitWordsCorrectEstimates) {
  ExpectCasesDivide<uint32_t>({
      // Added back.
      {{0, 0, 0x80000000, 0x7fffffff}, {1, 0, 0x80000000}},
      {{0, 0, 0, 0x80000000, 0x7fffffff}, {1, 0, 0, 0x80000000}},
      // Added back after normalisation (a shift of 2).
      {{3, 0, 0x80000000}, {1, 0, 0x20000000}},
      // Added back for a middle quotient word; the later ones follow.
      {{0x12345678, 0xffffffff, 0, 0, 0x80000000, 0x7fffffff},
       {1, 0, 0x80000000}},
      // One off by the second word's check.
      {{0, 0x80000000, 0x7fffffff}, {1, 0x80000000}},
      // Two off by the second word's check.
      {{0, 0, 0x7fffffff}, {0xffffffff, 0x80000000}},
      // Top words equal (estimate base - 1), after one taken off.
      {{0, 0, 0x80000000}, {1, 0x80000000}},
      // Top words equal, then added back (a shift of 16).
      {{0, 0xfffe, 0, 0x8000}, {0xffff, 0, 0x8000}},
  });
}

#ifdef __SIZEOF_INT128__
// Divisors have at most two 64-bit words, so the check on the second word
// is exact and the divisor is never added back.
TEST(DivideWords, SixtyFourBitWordsCorrectEstimates) {
  constexpr uint64_t kTop = uint64_t{1} << 63, kMax = ~uint64_t{0};
  ExpectCasesDivide<uint64_t>({
      // One off by the second word's check.
      {{0, kTop, kTop - 1}, {1, kTop}},
      // Two off.
      {{0, 0, kTop - 1}, {kMax, kTop}},
      // Top words equal, after one taken off.
      {{0, 0, kTop}, {1, kTop}},
      // Two off after normalisation (a shift of 2).
      {{0, 0, (kTop >> 2) - 1}, {kMax, kTop >> 2}},
      // Two off for a middle quotient word; the later one follows.
      {{0x123456789abcdef0, 0, 0, kTop - 1}, {kMax, kTop}},
  });
}
#endif

// Words near 0, 1, 2^(w-1) and 2^w - 1 make the estimate too large far
// more often than decimal coefficients do.
template <typename Word>
void ExpectAdversarialWordsDivide(uint64_t seed, long cases) {
  constexpr Word kMax = static_cast<Word>(~Word{0}),
                 kTop = static_cast<Word>(Word{1} << (8 * sizeof(Word) - 1));
  const Word kNear[] = {0,    1,        2,        kMax,      kMax - 1,
                        kTop, kTop - 1, kTop + 1, kTop >> 2, kMax >> 3};
  constexpr size_t kMaxDividend = decimal::kWideWords<Word>,
                   kMaxDivisor = 16 / sizeof(Word);
  std::mt19937_64 random(seed);
  const auto word = [&]() {
    return random() % 4 == 0 ? static_cast<Word>(random())
                             : kNear[random() % std::size(kNear)];
  };
  long failures = 0;
  for (long i = 0; i < cases; ++i) {
    const size_t n = 2 + static_cast<size_t>(random() % (kMaxDividend - 1)),
                 m = 2 + static_cast<size_t>(random() %
                                             (std::min(n, kMaxDivisor) - 1));
    std::vector<Word> u(n), v(m);
    for (Word& w : u) w = word();
    for (Word& w : v) w = word();
    while (v.back() == 0) v.back() = word();
    const ::testing::AssertionResult result = DividesLikeLongDivision(u, v);
    if (!result && ++failures <= 10) ADD_FAILURE() << result.message();
  }
  EXPECT_EQ(failures, 0) << "of " << cases << " cases";
}

TEST(DivideWords, AdversarialWordsMatchLongDivision) {
  ExpectAdversarialWordsDivide<uint32_t>(24, 100000);
#ifdef __SIZEOF_INT128__
  ExpectAdversarialWordsDivide<uint64_t>(25, 100000);
#endif
}

// ---- Division by powers of ten ---------------------------------------------

#ifdef __SIZEOF_INT128__
// DividePow10 at every power it takes against the compiler's own 128-bit
// division: dividends next to multiples of the power (where a quotient
// one off would show), next to 10^38, and random ones below 10^38.
TEST(DividePow10, MatchesIntegerDivision) {
  __extension__ typedef unsigned __int128 Native;
  const auto native = [](U128 x) { return Native{x.hi} << 64 | x.lo; };
  const Native kLimit = native(Pow10(38));
  std::mt19937_64 random(26);
  long failures = 0;
  for (int k = 1; k <= 19; ++k) {
    const Native power = native(Pow10(k));
    for (long i = 0; i < 100000; ++i) {
      const Native bits = Native{random()} << 64 | random();
      Native x;
      switch (i % 3) {
        case 0:  // a multiple of 10^k, or one either side
          x = bits % (kLimit / power) * power + random() % 3 - 1;
          break;
        case 1:
          x = kLimit - 1 - random() % 1000;
          break;
        default:
          x = bits % kLimit;
          break;
      }
      if (x >= kLimit) x = kLimit - 1;
      uint64_t remainder;
      const U128 quotient = decimal::DividePow10(
          U128{static_cast<uint64_t>(x), static_cast<uint64_t>(x >> 64)}, k,
          &remainder);
      if ((native(quotient) != x / power || remainder != x % power) &&
          ++failures <= 10) {
        ADD_FAILURE() << "10^" << k << " into " << std::hex
                      << static_cast<uint64_t>(x >> 64) << ":"
                      << static_cast<uint64_t>(x);
      }
    }
  }
  EXPECT_EQ(failures, 0);
}
#endif

}  // namespace
}  // namespace numvale::test
