// Operands that the library decides on the records' fields (NaNs, infinities,
// zeros, orderings), against decNumber's own call sequence for each export
// (decnumber_oracle.h). Every pair of operand
// classes is tried for each operation, the records built bit by bit here
// (payloads and exponent continuations of NaNs, non-canonical declets)
// rather than by the library's encoder.
//
// Texts of more than 34 significant digits are read by the library itself,
// rounded as they are scanned; they are checked against the same call
// sequences on the whole text.
//
// NUMVALE_ORACLE_CASES scales the cases (default 300000 per operation).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "decnumber_oracle.h"
#include "support.h"

#define DEC_DPD2BIN 1
#define DEC_BIN2DPD 1
#include "decDPD.h"

namespace numvale::test {
namespace {

long Cases() { return RandomCases(300000); }

// ---- Records, bit by bit ------------------------------------------------

// A record as one integer: high holds the sign and combination field.
// decimal64 records use high alone.
struct Words {
  uint64_t high, low;
};

::Decfloat34 Record128(Words w) {
  ::Decfloat34 record;
  for (int i = 0; i < 8; ++i) {
    record.bytes[i] = static_cast<uint8_t>(w.low >> (8 * i));
    record.bytes[8 + i] = static_cast<uint8_t>(w.high >> (8 * i));
  }
  return record;
}

::Decfloat16 Record64(Words w) {
  ::Decfloat16 record;
  for (int i = 0; i < 8; ++i)
    record.bytes[i] = static_cast<uint8_t>(w.high >> (8 * i));
  return record;
}

// The fields of the two formats.
struct Format {
  int declets;        // of the coefficient continuation
  int exponent_bits;  // of the exponent continuation
  int bias;
  int Digits() const { return 3 * declets + 1; }
  int LowestExponent() const { return -bias; }
  int HighestExponent() const { return 3 * (1 << exponent_bits) - 1 - bias; }
};

constexpr Format kWide{11, 12, 6176};
constexpr Format kNarrow{5, 8, 398};

// Places `bits` (count wide) at bit `at` of the record, counted from the
// least significant bit of low (decimal128) or high (decimal64).
void Put(const Format& format, Words* w, uint64_t bits, int at) {
  if (format.declets == kNarrow.declets) {
    w->high |= bits << at;
    return;
  }
  if (at >= 64) {
    w->high |= bits << (at - 64);
  } else {
    w->low |= bits << at;
    if (at > 54) w->high |= bits >> (64 - at);
  }
}

int TopBit(const Format& format) { return format.declets == 11 ? 127 : 63; }

// Declets that decode to each value: the canonical one first, then the
// non-canonical forms (888 .. 999 with two or three large digits).
struct DecletForms {
  std::vector<unsigned> of[1000];
  DecletForms() {
    for (unsigned v = 0; v < 1000; ++v) of[v].push_back(BIN2DPD[v]);
    for (unsigned d = 0; d < 1024; ++d)
      if (BIN2DPD[DPD2BIN[d]] != d) of[DPD2BIN[d]].push_back(d);
  }
};

const DecletForms& Forms() {
  static const DecletForms forms;
  return forms;
}

// A finite record of the coefficient given as digits (at most the format's
// digit count) and the exponent; non_canonical: take a non-canonical form
// of each declet that has one.
Words Finite(const Format& format, bool negative, const std::string& digits,
             int exponent, bool non_canonical = false) {
  std::string all(static_cast<size_t>(format.Digits()) - digits.size(), '0');
  all += digits;
  Words w{0, 0};
  const unsigned lead = static_cast<unsigned>(all[0] - '0');
  const unsigned biased = static_cast<unsigned>(exponent + format.bias);
  const unsigned top = biased >> format.exponent_bits;
  const unsigned field =
      lead < 8 ? (top << 3 | lead) : (0x18 | top << 1 | (lead - 8));
  const int at = TopBit(format);
  Put(format, &w, negative ? 1 : 0, at);
  Put(format, &w, field, at - 5);
  Put(format, &w, biased & ((1u << format.exponent_bits) - 1),
      at - 5 - format.exponent_bits);
  for (size_t k = 0; k < static_cast<size_t>(format.declets); ++k) {
    const unsigned value =
        static_cast<unsigned>(std::stoi(all.substr(1 + 3 * k, 3)));
    const std::vector<unsigned>& forms = Forms().of[value];
    const unsigned declet = non_canonical && forms.size() > 1
                                ? forms[1 + k % (forms.size() - 1)]
                                : forms[0];
    Put(format, &w, declet, 10 * (format.declets - 1 - static_cast<int>(k)));
  }
  return w;
}

// An infinity or NaN: top is the byte under the sign (0x78 infinity, 0x7C
// NaN, 0x7E sNaN); the rest of the exponent continuation and the payload
// declets as given.
Words Special(const Format& format, bool negative, unsigned top,
              uint64_t exponent_rest, const std::vector<unsigned>& declets) {
  Words w{0, 0};
  const int at = TopBit(format);
  Put(format, &w, negative ? 1 : 0, at);
  Put(format, &w, top & 0x7F, at - 7);
  const int rest_bits = format.exponent_bits - 2;  // below bit 121 (57)
  Put(format, &w, exponent_rest & ((uint64_t{1} << rest_bits) - 1),
      at - 7 - rest_bits);
  for (size_t k = 0; k < declets.size(); ++k)
    Put(format, &w, declets[k] & 0x3FF,
        10 * (format.declets - 1 - static_cast<int>(k)));
  return w;
}

// ---- Operand classes ----------------------------------------------------

class Operands {
 public:
  Operands(const Format& format, uint64_t seed)
      : format_(format), random_(seed) {}

  unsigned Below(unsigned n) { return static_cast<unsigned>(random_() % n); }
  bool Coin() { return Below(2) != 0; }
  int Range(int low, int high) {  // low .. high
    return low + static_cast<int>(Below(static_cast<unsigned>(high - low + 1)));
  }

  std::string Digits(int count, bool leading_nonzero = true) {
    std::string s;
    for (int i = 0; i < count; ++i)
      s += static_cast<char>(
          '0' + (i == 0 && leading_nonzero ? 1 + Below(9) : Below(10)));
    return s;
  }

  // A payload: none, a few digits, all the declets, or non-canonical
  // declets among them.
  std::vector<unsigned> Payload() {
    std::vector<unsigned> declets(static_cast<size_t>(format_.declets), 0);
    switch (Below(4)) {
      case 0:
        break;
      case 1:
        declets.back() = BIN2DPD[Below(1000)];
        break;
      case 2:
        for (unsigned& d : declets) d = Below(1024);
        break;
      default:
        for (unsigned& d : declets) {
          const std::vector<unsigned>& forms = Forms().of[888 + Below(112)];
          d = forms[Below(static_cast<unsigned>(forms.size()))];
        }
    }
    return declets;
  }

  static constexpr int kClasses = 15;
  static const char* ClassName(int kind) {
    static const char* const kNames[kClasses] = {"quiet NaN",
                                                 "quiet NaN with payload",
                                                 "signalling NaN",
                                                 "sNaN with payload",
                                                 "infinity",
                                                 "zero",
                                                 "subnormal",
                                                 "smallest normal",
                                                 "largest finite",
                                                 "clamped",
                                                 "non-canonical declets",
                                                 "ordinary",
                                                 "cohort member",
                                                 "8 or 9 and zeros",
                                                 "random bits"};
    return kNames[kind];
  }

  Words Of(int kind) {
    const bool negative = Coin();
    const int digits = format_.Digits();
    const int lowest = format_.LowestExponent(),
              highest = format_.HighestExponent();
    const uint64_t exponent_rest = Coin() ? random_() : 0;
    const std::vector<unsigned> none(static_cast<size_t>(format_.declets), 0);
    switch (kind) {
      case 0:
        return Special(format_, negative, 0x7C, exponent_rest, none);
      case 1:
        return Special(format_, negative, 0x7C, exponent_rest, Payload());
      case 2:
        return Special(format_, negative, 0x7E, exponent_rest, none);
      case 3:
        return Special(format_, negative, 0x7E, exponent_rest, Payload());
      case 4:
        return Special(format_, negative, 0x78, exponent_rest,
                       Coin() ? none : Payload());
      case 5: {
        const int exponents[] = {
            lowest,      lowest + 1, lowest + digits - 1,   -1, 0, 1,
            highest - 1, highest,    Range(lowest, highest)};
        return Finite(format_, negative, "0", exponents[Below(9)]);
      }
      case 6: {  // adjusted exponent below the smallest normal
        const int count = Range(1, digits - 1);
        const int top = lowest + digits - 1 - count;  // adjusted emin - 1
        return Finite(format_, negative, Digits(count), Range(lowest, top));
      }
      case 7:
        return Coin() ? Finite(format_, negative, "1", lowest + digits - 1)
                      : Finite(format_, negative,
                               "1" + std::string(
                                         static_cast<size_t>(digits - 1), '0'),
                               lowest);
      case 8:
        return Finite(format_, negative,
                      std::string(static_cast<size_t>(digits), '9'),
                      highest - static_cast<int>(Below(2)));
      case 9:  // at the highest exponent, as a larger one is clamped to
        return Finite(format_, negative, Digits(Range(1, digits)),
                      highest - static_cast<int>(Below(3)));
      case 10: {
        std::string d;
        for (int i = 0; i < digits; ++i)
          d += static_cast<char>('0' + (i == 0 ? Below(10) : 8 + Below(2)));
        return Finite(format_, negative, d, Range(-40, 40), true);
      }
      case 11:
        return Finite(format_, negative, Digits(Range(1, digits)),
                      Coin() ? Range(-20, 20) : Range(lowest, highest));
      case 12: {  // one small value in several cohorts
        const int zeros = Range(0, 5);
        return Finite(format_, negative,
                      std::to_string(1 + Below(20)) +
                          std::string(static_cast<size_t>(zeros), '0'),
                      -zeros + Range(-1, 1));
      }
      case 13:  // a large leading digit and nothing in the declets
        return Finite(format_, negative,
                      std::string(1, static_cast<char>('8' + Below(2))) +
                          std::string(static_cast<size_t>(digits - 1), '0'),
                      Range(lowest, highest));
      default:
        return {random_(), random_()};
    }
  }

  // A right operand close to the left one: the same record, negated, or
  // with one declet changed.
  Words Near(Words w) {
    switch (Below(3)) {
      case 0:
        return w;
      case 1:
        return format_.declets == 11
                   ? Words{w.high ^ (uint64_t{1} << 63), w.low}
                   : Words{w.high ^ (uint64_t{1} << 63), 0};
      default: {
        const int k =
            static_cast<int>(Below(static_cast<unsigned>(format_.declets)));
        Words changed = w;
        const int at = 10 * (format_.declets - 1 - k);
        // Clear the declet, then put another.
        Words mask{0, 0};
        Put(format_, &mask, 0x3FF, at);
        changed.high &= ~mask.high;
        changed.low &= ~mask.low;
        Put(format_, &changed, Below(1024), at);
        return changed;
      }
    }
  }

 private:
  Format format_;
  std::mt19937_64 random_;
};

using decnumber::Operation;

::Decfloat34 Oracle(Operation operation, ::Decfloat34 a,
                    const ::Decfloat34& b) {
  decnumber::Apply(operation, &a, &b);
  return a;
}

// Every pair of classes, `per_pair` operand pairs each, the right operand
// sometimes close to the left one; check(a, b) reports a difference.
template <typename Check>
void EveryPair(const Format& format, uint64_t seed, Check check) {
  const long per_pair =
      std::max(1L, Cases() / (Operands::kClasses * Operands::kClasses));
  Operands operands(format, seed);
  int failures = 0;
  for (int i = 0; i < Operands::kClasses; ++i) {
    for (int j = 0; j < Operands::kClasses; ++j) {
      for (long n = 0; n < per_pair && failures < 20; ++n) {
        const Words a = operands.Of(i);
        const Words b =
            i == j && operands.Coin() ? operands.Near(a) : operands.Of(j);
        if (!check(a, b)) {
          ++failures;
          ADD_FAILURE() << Operands::ClassName(i) << " with "
                        << Operands::ClassName(j);
        }
      }
    }
  }
}

void CheckOperation(Operation oracle,
                    int32_t (*exported)(::Decfloat34*, const ::Decfloat34*),
                    uint64_t seed) {
  EveryPair(kWide, seed, [&](Words x, Words y) {
    const ::Decfloat34 a = Record128(x), b = Record128(y);
    const ::Decfloat34 expected = Oracle(oracle, a, b);
    ::Decfloat34 result = a;
    const int32_t returned = exported(&result, &b);
    // One record as both arguments, too.
    ::Decfloat34 both = a;
    exported(&both, &both);
    const ::Decfloat34 expected_both = Oracle(oracle, a, a);
    const bool same = Image(result) == Image(expected) && returned == 0 &&
                      Image(both) == Image(expected_both);
    if (!same) {
      ADD_FAILURE() << Image(a) << " with " << Image(b) << ": " << Image(result)
                    << ", decNumber " << Image(expected);
    }
    return same;
  });
}

TEST(Specials, Decfloat34AddIsDecNumbers) {
  CheckOperation(decNumberAdd, Decfloat34Add, 1);
}

TEST(Specials, Decfloat34DivIsDecNumbers) {
  CheckOperation(decNumberDivide, Decfloat34Div, 2);
}

// The export's order of every pair of records against decNumber's, the
// records made by make from the words.
template <typename Record>
void CheckOrder(const Format& format, uint64_t seed, Record (*make)(Words),
                int32_t (*exported)(const Record*, const Record*),
                int32_t (*oracle)(const Record*, const Record*)) {
  EveryPair(format, seed, [&](Words x, Words y) {
    const Record a = make(x), b = make(y);
    const int32_t order = exported(&a, &b), expected = oracle(&a, &b);
    if (order != expected) {
      ADD_FAILURE() << Image(a) << " with " << Image(b) << ": " << order
                    << ", decNumber " << expected;
    }
    return order == expected;
  });
}

TEST(Specials, Decfloat34CompareIsDecNumbers) {
  CheckOrder<::Decfloat34>(kWide, 3, Record128, Decfloat34Compare,
                           decnumber::Decfloat34Compare);
}

TEST(Specials, Decimal64CompareIsDecNumbers) {
  CheckOrder<::Decfloat16>(kNarrow, 4, Record64, Decimal64Compare,
                           decnumber::Decimal64Compare);
}

// ---- Texts past 34 significant digits -----------------------------------

class LongTexts {
 public:
  explicit LongTexts(uint64_t seed) : random_(seed) {}

  unsigned Below(unsigned n) { return static_cast<unsigned>(random_() % n); }
  int Range(int low, int high) {
    return low + static_cast<int>(Below(static_cast<unsigned>(high - low + 1)));
  }
  char Digit() { return static_cast<char>('0' + Below(10)); }

  // The significant digits: 35 to 200 (and a few of thousands, whose
  // tails are scanned in long runs, some past the digits before a full stop
  // that the reader takes), the tail past the 34th shaped to make ties,
  // carries, zero tails and late sticky digits.
  std::string Significant() {
    const int count = Below(20) != 0  ? Range(35, 200)
                      : Below(4) != 0 ? Range(1000, 3000)
                                      : Range(6170, 6190);
    std::string d(1, static_cast<char>('1' + Below(9)));
    for (int i = 1; i < 34; ++i) d += Digit();
    std::string tail;
    for (int i = 34; i < count; ++i) tail += Digit();
    switch (Below(8)) {
      case 0:  // a tie
        tail.assign(tail.size(), '0');
        tail[0] = '5';
        break;
      case 1:  // a tie broken by one late digit
        tail.assign(tail.size(), '0');
        tail[0] = '5';
        tail.back() = static_cast<char>('1' + Below(9));
        break;
      case 2:  // nines that carry into a 35th digit, or nearly
        d.assign(34, '9');
        tail[0] = static_cast<char>('4' + Below(6));
        break;
      case 3:  // every digit dropped 0: exact, but rounded
        tail.assign(tail.size(), '0');
        break;
      case 4:  // trailing zeros among the kept digits
        for (int i = Range(1, 33); i < 34; ++i) d[static_cast<size_t>(i)] = '0';
        break;
      case 5:  // a round digit below a tie, then nines
        tail.assign(tail.size(), '9');
        tail[0] = '4';
        break;
      default:
        break;
    }
    return d + tail;
  }

  // A whole text: sign, leading zeros, a full stop somewhere, and an
  // exponent that puts the last digit's exponent (before rounding) near
  // either edge of the range, or anywhere.
  std::string Text() {
    const std::string digits = Significant();
    const int n = static_cast<int>(digits.size());
    std::string text;
    switch (Below(3)) {
      case 0:
        text += '-';
        break;
      case 1:
        text += '+';
        break;
      default:
        break;
    }
    int fraction = 0;  // digits after the full stop
    std::string body;
    switch (Below(4)) {
      case 0:
        body = digits;
        break;
      case 1: {
        const int point = Range(1, n - 1);
        body = digits.substr(0, static_cast<size_t>(point)) + "." +
               digits.substr(static_cast<size_t>(point));
        fraction = n - point;
        break;
      }
      case 2: {
        const int zeros = Range(0, 4);
        body = "0." + std::string(static_cast<size_t>(zeros), '0') + digits;
        fraction = zeros + n;
        break;
      }
      default:
        body = std::string(static_cast<size_t>(Range(1, 3)), '0') + digits;
        break;
    }
    text += body;
    // The last digit's exponent, before rounding, that the text is to have.
    int last;
    switch (Below(7)) {
      case 0:
        last = -6176 + Range(-3, 3);
        break;
      case 6:  // the last digit kept about -6176
        last = -6176 - (n - 34) + Range(-2, 1);
        break;
      case 1:  // the adjusted exponent (n digits) about 6144
        last = 6144 - (n - 1) + Range(-2, 1);
        break;
      case 2:  // the rounded exponent about 6111
        last = 6111 - (n - 34) + Range(-2, 2);
        break;
      case 3:
        last = Range(-6176, 6144 - (n - 1));
        break;
      default:
        last = -fraction;  // no exponent written
        break;
    }
    const int written = last + fraction;
    if (written != 0 || Below(4) == 0) {
      text += Below(2) ? "E" : "e";
      if (written >= 0 && Below(2)) text += '+';
      text += std::to_string(written);
    }
    return text;
  }

 private:
  std::mt19937_64 random_;
};

long TextCases() { return std::max(1L, Cases() / 10); }

TEST(LongTexts, Decfloat34FromStringIsDecNumbers) {
  LongTexts texts(5);
  int failures = 0;
  for (long n = 0; n < TextCases() && failures < 20; ++n) {
    const std::string text = texts.Text();
    ::Decfloat34 expected, record;
    const uint32_t expected_status =
        decnumber::Decfloat34FromString(&expected, text.c_str());
    const uint32_t status = Decfloat34FromString(&record, text.c_str());
    if (Image(record) != Image(expected) || status != expected_status) {
      ++failures;
      ADD_FAILURE() << text << ": " << Image(record) << " status " << status
                    << ", decNumber " << Image(expected) << " status "
                    << expected_status;
    }
  }
}

// The right text: another long one, a short one, or the left one with its
// tail changed, which orders the two by their dropped digits alone.
std::string Partner(LongTexts& texts, const std::string& left) {
  switch (texts.Below(4)) {
    case 0:
      return std::to_string(texts.Range(-99999, 99999)) + "E" +
             std::to_string(texts.Range(-40, 40));
    case 1: {
      std::string right = left;
      const size_t e = right.find_first_of("eE");
      const size_t end = e == std::string::npos ? right.size() : e;
      if (end > 36) right[end - 1 - texts.Below(3)] = texts.Digit();
      return right;
    }
    default:
      return texts.Text();
  }
}

TEST(LongTexts, DecimalAddAndCompareAreDecNumbers) {
  LongTexts texts(6);
  int failures = 0;
  for (long n = 0; n < TextCases() && failures < 20; ++n) {
    std::string left = texts.Text(), right = Partner(texts, left);
    if (texts.Below(2)) std::swap(left, right);
    const std::string expected_sum =
        SumInBuffer(decnumber::DecimalAdd, left, right);
    const int32_t expected_order =
        decnumber::DecimalCompare(left.c_str(), right.c_str());
    const int32_t returned_order = DecimalCompare(left.c_str(), right.c_str());
    const std::string returned_sum = SumInBuffer(DecimalAdd, left, right);
    if (returned_sum != expected_sum || returned_order != expected_order) {
      ++failures;
      ADD_FAILURE() << left << " and " << right << ": sum " << returned_sum
                    << ", order " << returned_order << "; decNumber "
                    << expected_sum << ", " << expected_order;
    }
  }
}

// ---- Texts of infinities and NaNs ----------------------------------------

// Infinities and NaNs in every spelling decNumber reads, and some it does
// not; finite texts beside them, short, long, far out of range and broken.
std::string SpecialTextOf(std::mt19937_64& random) {
  const auto below = [&random](unsigned n) {
    return static_cast<unsigned>(random() % n);
  };
  static const char* const kSigns[] = {"", "+", "-"};
  static const char* const kWords[] = {
      "Inf", "inf",  "INFINITY", "Infinity", "iNfInItY", "NaN",  "nan",
      "NAN", "sNaN", "SNAN",     "snan",     "Infinit",  "NaNx", "sInf",
      "Na",  "N",    "s",        "",         "infinityy"};
  std::string text = kSigns[below(3)];
  switch (below(4)) {
    case 0:
    case 1: {
      text += kWords[below(sizeof kWords / sizeof kWords[0])];
      if (text.find_first_of("nN") != std::string::npos && below(2)) {
        // A payload: leading zeros, up to 35 digits, or broken.
        text += std::string(below(3), '0');
        const unsigned digits = below(36);
        for (unsigned i = 0; i < digits; ++i)
          text += static_cast<char>('0' + below(10));
        if (below(10) == 0) text += below(2) ? "." : "E1";
      }
      return text;
    }
    case 2: {
      static const char* const kFinite[] = {
          "0",           "1",
          "-2.5",        "1E+6144",
          "9.99E+99999", "1E-6200",
          "0E+9999",     "12345678901234567890123456789012345678",
          "abc",         "1..2",
          "0.000",       "-0",
          "7E-6176"};
      return kFinite[below(sizeof kFinite / sizeof kFinite[0])];
    }
    default:
      return std::to_string(static_cast<int>(below(2000000)) - 1000000) + "E" +
             std::to_string(static_cast<int>(below(81)) - 40);
  }
}

TEST(SpecialTexts, AreReadAddedAndOrderedAsDecNumberDoes) {
  std::mt19937_64 random(7);
  int failures = 0;
  for (long n = 0; n < TextCases() && failures < 20; ++n) {
    const std::string left = SpecialTextOf(random),
                      right = SpecialTextOf(random);
    ::Decfloat34 expected_record, record;
    const uint32_t expected_status =
        decnumber::Decfloat34FromString(&expected_record, left.c_str());
    const uint32_t status = Decfloat34FromString(&record, left.c_str());

    const std::string expected_sum =
        SumInBuffer(decnumber::DecimalAdd, left, right);
    const int32_t expected_order =
        decnumber::DecimalCompare(left.c_str(), right.c_str());
    const int32_t returned_order = DecimalCompare(left.c_str(), right.c_str());
    const std::string returned_sum = SumInBuffer(DecimalAdd, left, right);

    if (Image(record) != Image(expected_record) || status != expected_status ||
        returned_sum != expected_sum || returned_order != expected_order) {
      ++failures;
      ADD_FAILURE() << "'" << left << "' and '" << right
                    << "': " << Image(record) << " status " << status
                    << ", sum " << returned_sum << ", order " << returned_order
                    << "; decNumber " << Image(expected_record) << " status "
                    << expected_status << ", " << expected_sum << ", "
                    << expected_order;
    }
  }
}

}  // namespace
}  // namespace numvale::test
