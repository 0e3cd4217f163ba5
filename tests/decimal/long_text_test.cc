// Long decimal texts: the library shortens every text of more than 42
// characters before decNumber reads it. What the three text exports give
// for such texts must be, bit for bit and status for status, what decNumber
// gives when it reads the whole text itself (which it does correctly for
// texts of these lengths): adversarial cases first, then random texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "decnumber_oracle.h"
#include "support.h"

namespace numvale::test {
namespace {

std::string Repeat(const std::string& part, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += part;
  return text;
}

std::string Zeros(size_t n) { return std::string(n, '0'); }

// The three exports on these texts, each against decNumber's direct reading.
void ExpectDirectReading(const std::string& text) {
  Decfloat34 record;
  const uint32_t status = Decfloat34FromString(&record, text.c_str());
  const decnumber::Reading direct = decnumber::Read(text);
  EXPECT_EQ(Hex(direct.record), Hex(record)) << text;
  EXPECT_EQ(direct.status, status) << text;
}

void ExpectDirectOperations(const std::string& left, const std::string& right) {
  EXPECT_EQ(decnumber::TextSum(left, right),
            SumInBuffer(DecimalAdd, left, right))
      << left << " + " << right;
  EXPECT_EQ(decnumber::TextOrder(left, right),
            DecimalCompare(left.c_str(), right.c_str()))
      << left << " <=> " << right;
}

const std::string k34Digits = "1234567890123456789012345678901234";
const std::string k34Nines(34, '9');
const std::string k33Nines(33, '9');

struct LongCase {
  const char* rule;
  std::string text;
};

void PrintTo(const LongCase& c, std::ostream* out) { *out << c.rule; }

std::vector<LongCase> AdversarialCases() {
  return {
      // Ties and near-ties decided by a digit far from the 35th.
      {"tie, even digit stays", k34Digits + "5" + Zeros(100)},
      {"tie, odd digit goes up",
       "1234567890123456789012345678901235" + std::string("5") + Zeros(100)},
      {"just above the tie", k34Digits + "5" + Zeros(100) + "1"},
      {"just below the tie", k34Digits + "4" + std::string(100, '9')},
      {"negative tie", "-" + k34Digits + "5" + Zeros(100) + "E-20"},
      {"tie across the point",
       "123456789012345678901234567890.12345" + Zeros(80) + "E+3"},
      {"rounding carries into the 34th digit",
       k34Nines + "5" + Zeros(60) + "1"},
      {"rounding carries into overflow",
       k34Nines + "5" + Zeros(101) + "E+6009"},
      {"largest finite kept",
       k34Nines + "4" + std::string(101, '9') + "E+6009"},
      {"subnormal tie, odd goes up", "15" + Zeros(100) + "E-6277"},
      {"subnormal tie, even stays", "25" + Zeros(100) + "E-6277"},
      {"subnormal above the tie", "25" + Zeros(100) + "1E-6278"},
      {"subnormal just below the tie", "14" + std::string(100, '9') + "E-6277"},
      {"rounds up to the smallest normal",
       k34Nines + "5" + Zeros(40) + "E-6218"},
      {"underflows to zero", "4" + std::string(100, '9') + "E-6277"},
      // Tails of zeros: only Rounded, or nothing when no digit is dropped.
      {"all-zero tail", "1" + Zeros(200)},
      {"all-zero tail after the point", "1." + Zeros(200)},
      {"all-zero tail, clamped", "1" + Zeros(200) + "E+5900"},
      {"all-zero tail overflows", "1" + Zeros(200) + "E+5945"},
      {"all-zero tail, subnormal", "1" + Zeros(200) + "E-6350"},
      {"35 digits, none dropped", k34Digits + "5E+" + Zeros(10) + "7"},
      // Leading zeros, which are not significant.
      {"leading zeros", Zeros(200) + "1.5"},
      {"leading zeros after the point", "0." + Zeros(200) + "15"},
      {"leading zeros, then 35 digits", Zeros(50) + k34Digits + "6"},
      {"zero with a trailing point", "-" + Zeros(100) + "."},
      {"zero with a long fraction", Zeros(50) + "." + Zeros(300)},
      {"zero below the smallest exponent", "0." + Zeros(7000)},
      {"zero above the largest exponent", "-0." + Zeros(100) + "E+6500"},
      // Long fractions.
      {"long fraction", "0." + Repeat("3141592653", 30)},
      {"long fraction with an exponent",
       "-." + Repeat("2718281828", 30) + "E+5"},
      {"long fraction below one ulp",
       "1." + Zeros(33) + "4" + Zeros(500) + "1"},
      // NaN payloads.
      {"payload behind many zeros", "NaN" + Zeros(100) + "123"},
      {"no payload behind many zeros", "sNaN" + Zeros(1000)},
      {"longest payload behind zeros", "-nAn" + Zeros(100) + k33Nines},
      {"payload one digit too long", "NaN" + Zeros(100) + k33Nines + "9"},
      {"payload far too long", "sNaN" + Repeat("1234567890", 20)},
      {"payload with a letter", "NaN" + Zeros(100) + "12x"},
      // Exponents with many digits.
      {"exponent behind zeros", "1E" + Zeros(100) + "5"},
      {"largest exponent behind zeros", "1E+" + Zeros(40) + "6144"},
      {"smallest exponent behind zeros", "-1E-" + Zeros(50) + "6176"},
      {"huge exponent", "1E" + std::string(50, '9')},
      {"huge negative exponent", "1E-" + std::string(50, '9')},
      {"zero with a huge exponent", "0E" + std::string(50, '9')},
      {"zero with a huge negative exponent", "-0E-" + std::string(50, '9')},
      {"exponent at decNumber's limit", "0." + Zeros(60) + "1E+1999999999"},
      {"ten exponent digits from 2", "1E+" + Zeros(40) + "2147483647"},
      {"long digits, huge exponent",
       k34Digits + k34Digits + "E+" + std::string(30, '9')},
      {"exponent that brings a long number back", "1" + Zeros(300) + "E-300"},
      // Syntax errors anywhere in a long text.
      {"letter at the end", k34Digits + k34Digits + "x"},
      {"letter at the start", "x" + k34Digits + k34Digits},
      {"space in the middle", k34Digits + " " + k34Digits},
      {"second point far away", "1." + Zeros(100) + "."},
      {"second point in the exponent", k34Digits + "5E+1.5" + Zeros(10)},
      {"two signs", "+-" + k34Digits + k34Digits},
      {"sign in the middle", k34Digits + "-" + k34Digits},
      {"exponent without digits", k34Digits + k34Digits + "E"},
      {"exponent sign without digits", k34Digits + k34Digits + "E+"},
      {"exponent with a letter", k34Digits + k34Digits + "E+12x"},
      {"exponent with two signs", k34Digits + k34Digits + "E-+1"},
      {"second exponent", k34Digits + k34Digits + "E1E1"},
      {"point alone, then an exponent", "." + std::string(60, 'E')},
      {"infinity with a tail", "Infinity" + Zeros(40)},
      {"infinity repeated", Repeat("inf", 20)},
      {"signalling infinity", "sInfinity" + std::string(40, 'y')},
      {"NaN with a point", "NaN" + Zeros(50) + ".1"},
      // Either side of the length at which texts are shortened.
      {"42 characters, read as it stands", "1" + Zeros(41)},
      {"43 characters, shortened", "1" + Zeros(42)},
      {"42 characters, a tie", "-" + k34Digits + "5000000"},
      {"43 characters, a tie", "-" + k34Digits + "50000000"},
  };
}

class AdversarialTextTest : public testing::TestWithParam<LongCase> {};

TEST_P(AdversarialTextTest, ReadsAsDecNumberReadsTheWholeText) {
  const std::string& text = GetParam().text;
  ExpectDirectReading(text);
  ExpectDirectOperations(text, "1");
  ExpectDirectOperations("-1E-6176", text);
  ExpectDirectOperations(text, text);
}

INSTANTIATE_TEST_SUITE_P(Table, AdversarialTextTest,
                         testing::ValuesIn(AdversarialCases()));

// The digit runs of a long text are scanned several bytes at a time: a
// byte just outside '0' .. '9', or with its high bit set, at any place of
// a run (before, in and after the point, in the exponent) breaks the
// syntax exactly as it does for decNumber.
TEST(LongTextCharacterTest, ByteNextToTheDigitsBreaksTheText) {
  const std::string digits = "1" + k34Digits + k34Digits + "." + k34Digits +
                             Zeros(20) + "E+" + Zeros(20) + "12";
  for (const char junk :
       {'/', ':', '\x7F', '\x80', '\xB0', '\xB9', '\xF9', '\xFF'}) {
    for (size_t at = 0; at < digits.size(); ++at) {
      std::string text = digits;
      text[at] = junk;
      ExpectDirectReading(text);
      if (HasFailure()) return;
    }
  }
}

// A text copied so that its NUL is the last byte before a page that cannot
// be read: a scan that reads past the NUL faults.
class TextBeforeUnreadablePage {
 public:
  TextBeforeUnreadablePage() {
#if defined(_WIN32)
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    page_ = info.dwPageSize;
    base_ = static_cast<char*>(VirtualAlloc(
        nullptr, 2 * page_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    DWORD old;
    usable_ = base_ != nullptr &&
              VirtualProtect(base_ + page_, page_, PAGE_NOACCESS, &old);
#else
    page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* pages = mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    base_ = pages == MAP_FAILED ? nullptr : static_cast<char*>(pages);
    usable_ =
        base_ != nullptr && mprotect(base_ + page_, page_, PROT_NONE) == 0;
#endif
  }

  ~TextBeforeUnreadablePage() {
#if defined(_WIN32)
    if (base_ != nullptr) VirtualFree(base_, 0, MEM_RELEASE);
#else
    if (base_ != nullptr) munmap(base_, 2 * page_);
#endif
  }

  bool usable() const { return usable_; }
  size_t size() const { return page_; }

  // text, shorter than a page, at the end of the readable page, its NUL the
  // page's last byte.
  const char* Place(const std::string& text) {
    char* const start = base_ + page_ - text.size() - 1;
    std::copy(text.begin(), text.end(), start);
    start[text.size()] = '\0';
    return start;
  }

 private:
  size_t page_ = 0;
  char* base_ = nullptr;
  bool usable_ = false;
};

// Long texts are scanned several bytes at a time, and where the C library
// finds a text's end slowly, the scan finds it itself: no scan reads a byte
// past the NUL, whatever the length and the shape at the end.
TEST(LongTextCharacterTest, NothingPastTheNulIsRead) {
  TextBeforeUnreadablePage page;
  ASSERT_TRUE(page.usable());
  std::vector<std::string> texts;
  for (size_t length = 1; length <= 80; ++length) {
    const std::string digits = Repeat("7", length);
    texts.push_back(digits);
    texts.push_back("1." + digits);
    texts.push_back(Zeros(40) + digits);
    texts.push_back("0." + Zeros(length) + "5");
    texts.push_back(k34Digits + digits + "E-" + Repeat("1", length % 5 + 1));
  }
  texts.push_back(Repeat("31415926", 200) + "." + Repeat("27182818", 200));
  for (const std::string& text : texts) {
    ASSERT_LT(text.size(), page.size());
    const char* const placed = page.Place(text);
    Decfloat34 record;
    const uint32_t status = Decfloat34FromString(&record, placed);
    const decnumber::Reading direct = decnumber::Read(text);
    EXPECT_EQ(Hex(direct.record), Hex(record)) << text;
    EXPECT_EQ(direct.status, status) << text;
    EXPECT_EQ(decnumber::TextOrder(text, "1"), DecimalCompare(placed, "1"))
        << text;
    EXPECT_EQ(decnumber::TextOrder("-1", text), DecimalCompare("-1", placed))
        << text;
    char sum[NUMVALE_DECIMAL_TEXT_SIZE] = "1";
    EXPECT_EQ(decnumber::TextSum(text, "1"), DecimalAdd(placed, sum)) << text;
    if (HasFailure()) return;
  }
}

// Random texts of every shape the syntax allows, long enough to be
// shortened, with digit runs and exponents chosen to land on ties, zero
// tails and the edges of the exponent range, and some broken by one
// character.
class RandomText {
 public:
  explicit RandomText(uint64_t seed) : random_(seed) {}

  std::string Next() {
    const size_t kind = Below(10);
    if (kind == 0) return Nan();
    std::string text = Number();
    if (kind == 1) Break(&text);
    return text;
  }

 private:
  size_t Below(size_t n) {
    return std::uniform_int_distribution<size_t>(0, n - 1)(random_);
  }

  char Digit() { return static_cast<char>('0' + Below(10)); }

  // A length, most often short, sometimes long.
  size_t Length() {
    switch (Below(4)) {
      case 0:
        return 0;
      case 1:
        return Below(5);
      case 2:
        return Below(40);
      default:
        return Below(200);
    }
  }

  // n digits: random, or runs of one digit, or 34 random digits and then
  // a tie-deciding digit with a tail of zeros that may end nonzero.
  std::string Digits(size_t n) {
    std::string digits;
    switch (Below(4)) {
      case 0:
        while (digits.size() < n) digits += std::string(Length() + 1, Digit());
        break;
      case 1:
        for (size_t i = 0; i < 34; ++i) digits += Digit();
        digits += "456"[Below(3)];
        digits += Zeros(Length());
        if (Below(2)) digits += Digit();
        break;
      default:
        while (digits.size() < n) digits += Digit();
        break;
    }
    digits.resize(std::max(digits.size(), n));
    return digits;
  }

  std::string Sign() {
    switch (Below(3)) {
      case 0:
        return "";
      case 1:
        return "+";
      default:
        return "-";
    }
  }

  std::string Exponent(size_t coefficient_digits) {
    if (Below(4) == 0) return "";
    std::string text = Below(2) ? "E" : "e";
    const int64_t spread = static_cast<int64_t>(Below(80)) - 40;
    const int64_t adjustment = static_cast<int64_t>(coefficient_digits);
    int64_t value;
    switch (Below(6)) {
      case 0:
        value = 6144 - adjustment + spread;
        break;
      case 1:
        value = -6176 - adjustment + spread;
        break;
      case 2:
        value = -6143 - adjustment + spread;
        break;
      case 3:
        value = (Below(2) ? 1999999999 : -1999999999) - spread;
        break;
      case 4: {
        std::string digits = Zeros(Length()) + Digits(11 + Below(30));
        return text + Sign() + digits;
      }
      default:
        value = spread;
        break;
    }
    if (value < 0) {
      text += "-";
    } else if (Below(2)) {
      text += "+";
    }
    return text + Zeros(Length()) + std::to_string(value < 0 ? -value : value);
  }

  std::string Number() {
    std::string whole = Zeros(Length()) + Digits(Length());
    std::string fraction;
    const bool point = Below(2);
    if (point) fraction = Zeros(Length()) + Digits(Length());
    if (whole.empty() && fraction.empty()) whole = Digits(1 + Below(80));
    std::string text = Sign() + whole;
    if (point) text += "." + fraction;
    return text + Exponent(whole.size() + fraction.size());
  }

  std::string Nan() {
    std::string text = Sign();
    if (Below(2)) text += "sS"[Below(2)];
    for (const char* letter : {"nN", "aA", "nN"}) text += letter[Below(2)];
    return text + Zeros(Length()) + Digits(Below(36));
  }

  // One character replaced or put in, at any place.
  void Break(std::string* text) {
    const char kJunk[] = ".eE+-x 0";
    const char junk = kJunk[Below(sizeof kJunk - 1)];
    const size_t at = Below(text->size() + 1);
    if (at < text->size() && Below(2)) {
      (*text)[at] = junk;
    } else {
      text->insert(text->begin() + static_cast<std::ptrdiff_t>(at), junk);
    }
  }

  std::mt19937_64 random_;
};

// NUMVALE_ORACLE_CASES sets the number of texts (default 20000), as for the
// other tests against decNumber's own calls.
TEST(RandomLongTextTest, ReadsAsDecNumberReadsTheWholeText) {
  const long cases = RandomCases(20000);
  RandomText generator(20261224);
  std::string previous = "1";
  long shortened = 0;
  for (long i = 0; i < cases; ++i) {
    const std::string text = generator.Next();
    shortened += text.size() > 42;
    ExpectDirectReading(text);
    if (i % 4 == 0) {
      ExpectDirectOperations(text, previous);
      previous = text;
    }
    if (HasFailure()) break;
  }
  // The generator is meant to make mostly texts that are shortened.
  EXPECT_GT(shortened, cases / 2);
}

}  // namespace
}  // namespace numvale::test
