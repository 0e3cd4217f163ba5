// Heap memory under the library's exports: none takes any. Long texts, which
// decNumber would read into heap memory (and give a NaN when refused it),
// are shortened on the stack before it reads them; every other export takes
// no heap memory whatever its operands.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "faults/allocation_probe.h"
#include "support.h"

namespace numvale::test {
namespace {

#if !defined(_WIN32)
// The control for every "no allocation" below: the watch counts, and can
// refuse, an allocation that another shared library (libstdc++, whose
// operator new calls malloc) makes, as the library's calls would reach it.
// On Windows the probe itself stops the program when Numvale.dll has no
// allocation import to watch.
TEST(AllocationProbe, SeesAndRefusesAnotherLibrarysAllocation) {
  StartWatch();
  void* block = ::operator new(64, std::nothrow);
  HeapUse use = StopWatch();
  EXPECT_EQ(use.allocations, 1);
  EXPECT_EQ(use.outstanding, 1);
  ::operator delete(block);

  StartWatch(1);
  void* refused = ::operator new(64, std::nothrow);
  use = StopWatch();
  EXPECT_EQ(refused, nullptr);
  EXPECT_EQ(use.refused, 1);
}
#endif

// Runs one export under a watch that refuses its refuse_at-th allocation
// (0: none) and says what the host sees, as text, so that one table holds
// every export. Only the export itself runs watched.
using Call = std::function<std::string(int refuse_at, HeapUse* use)>;

std::string FromString(const std::string& text, int refuse_at, HeapUse* use) {
  Decfloat34 record;
  StartWatch(refuse_at);
  const uint32_t status = Decfloat34FromString(&record, text.c_str());
  *use = StopWatch();
  char word[16];
  std::snprintf(word, sizeof word, "%08X", status);
  return Hex(record) + " status " + word;
}

std::string Add(const std::string& left, const std::string& right,
                int refuse_at, HeapUse* use) {
  char buffer[NUMVALE_DECIMAL_TEXT_SIZE] = {};
  right.copy(buffer, sizeof buffer - 1);
  StartWatch(refuse_at);
  DecimalAdd(left.c_str(), buffer);
  *use = StopWatch();
  return buffer;
}

std::string Compare(const std::string& left, const std::string& right,
                    int refuse_at, HeapUse* use) {
  StartWatch(refuse_at);
  const int32_t order = DecimalCompare(left.c_str(), right.c_str());
  *use = StopWatch();
  return std::to_string(order);
}

// Texts past decNumber's on-stack buffer.
const std::string kDigits100 = std::string(10, '1') + std::string(90, '7');
const std::string kLongFraction =
    "-0." + std::string(120, '3') + "5" + std::string(30, '0') + "E-6100";
const std::string kLongTie =
    "9" + std::string(33, '4') + "5" + std::string(185, '0');

struct TextCase {
  const char* name;
  Call call;
};

class LongTextTest : public testing::TestWithParam<TextCase> {};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

// The heap path that decNumber has for these texts, with its refused
// allocation, is no longer reached: no allocation, and refusing the first
// one changes nothing.
TEST_P(LongTextTest, TakesNoHeapMemory) {
  const TextCase& c = GetParam();
  HeapUse use;
  const std::string normal = c.call(0, &use);
  EXPECT_EQ(use.allocations, 0) << normal;
  HeapUse refused_use;
  EXPECT_EQ(normal, c.call(1, &refused_use));
  EXPECT_EQ(refused_use.refused, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Exports, LongTextTest,
    testing::Values(
        TextCase{
            "FromString100Digits",
            [](int r, HeapUse* u) { return FromString(kDigits100, r, u); }},
        TextCase{
            "FromStringLongFraction",
            [](int r, HeapUse* u) { return FromString(kLongFraction, r, u); }},
        TextCase{"FromStringLongTie",
                 [](int r, HeapUse* u) { return FromString(kLongTie, r, u); }},
        TextCase{"DecimalAddLongLeft",
                 [](int r, HeapUse* u) { return Add(kDigits100, "1", r, u); }},
        TextCase{"DecimalAddLongFraction",
                 [](int r, HeapUse* u) {
                   return Add(kLongFraction, "-2.5E-6100", r, u);
                 }},
        TextCase{
            "DecimalCompareLongLeft",
            [](int r, HeapUse* u) { return Compare(kDigits100, "1", r, u); }},
        TextCase{
            "DecimalCompareLongRight",
            [](int r, HeapUse* u) { return Compare("-1", kLongTie, r, u); }},
        TextCase{"DecimalCompareBothLong",
                 [](int r, HeapUse* u) {
                   return Compare(kLongTie, kDigits100, r, u);
                 }}),
    [](const testing::TestParamInfo<TextCase>& param) {
      return std::string(param.param.name);
    });

// Calls that must take no heap memory whatever their operands.
struct NoHeapCase {
  const char* name;
  std::function<void(const Decfloat34&, const Decfloat34&)> call;
};

// Records with full coefficients at every distance of exponent, extremes
// and specials, then records from random bit patterns.
std::vector<Decfloat34> Operands() {
  std::vector<Decfloat34> records;
  for (const char* text :
       {"0", "-0E-6176", "0E+6111", "1", "9999999999999999999999999999999999",
        "-9.999999999999999999999999999999999E+6144",
        "1.000000000000000000000000000000001E-6143", "1E-6176",
        "-5000000000000000000000000000000000E+40",
        "4.999999999999999999999999999999999", "Infinity", "-Infinity",
        "NaN123456789012345678901234567890123",
        "-sNaN999999999999999999999999999999999",
        "1234567890123456789012345678901234E-35",
        "1234567890123456789012345678901234E-69",
        "1234567890123456789012345678901234E+3000"}) {
    records.push_back(Dec(text));
  }
  std::mt19937_64 bits(20240601);
  for (int i = 0; i < 300; ++i) {
    records.push_back(test::Decfloat34Bits(bits(), bits()));
  }
  return records;
}

class NoHeapTest : public testing::TestWithParam<NoHeapCase> {};

void PrintTo(const NoHeapCase& c, std::ostream* out) { *out << c.name; }

TEST_P(NoHeapTest, TakesNoHeapMemory) {
  const std::vector<Decfloat34> operands = Operands();
  for (const Decfloat34& a : operands) {
    for (size_t j = 0; j < operands.size(); j += 7) {
      StartWatch();
      GetParam().call(a, operands[j]);
      const HeapUse use = StopWatch();
      ASSERT_EQ(use.allocations, 0) << Hex(a) << " and " << Hex(operands[j]);
    }
  }
}

// The integer operands are the records' bytes.
Int128 Integer(const Decfloat34& record) {
  Int128 value;
  std::memcpy(value.bytes, record.bytes, sizeof value.bytes);
  return value;
}

// The decimal64 operands are the low halves of the records.
Decfloat16 Narrow(const Decfloat34& record) {
  Decfloat16 narrow;
  std::memcpy(narrow.bytes, record.bytes + 8, sizeof narrow.bytes);
  return narrow;
}

INSTANTIATE_TEST_SUITE_P(
    Exports, NoHeapTest,
    testing::Values(NoHeapCase{"Decfloat34Add",
                               [](const Decfloat34& a, const Decfloat34& b) {
                                 Decfloat34 sum = a;
                                 Decfloat34Add(&sum, &b);
                               }},
                    // Division's buffers are on the stack for any operands
                    // (34-digit divisors included): binary division, or
                    // decNumber built with DECBUFFER 41.
                    NoHeapCase{"Decfloat34Div",
                               [](const Decfloat34& a, const Decfloat34& b) {
                                 Decfloat34 quotient = a;
                                 Decfloat34Div(&quotient, &b);
                               }},
                    NoHeapCase{"Decfloat34Compare",
                               [](const Decfloat34& a, const Decfloat34& b) {
                                 Decfloat34Compare(&a, &b);
                               }},
                    NoHeapCase{"Decfloat34ToStringAndBack",
                               [](const Decfloat34& a, const Decfloat34&) {
                                 char text[NUMVALE_DECIMAL_TEXT_SIZE];
                                 Decfloat34ToString(&a, text);
                                 Decfloat34 back;
                                 Decfloat34FromString(&back, text);
                               }},
                    NoHeapCase{"Decfloat16ToDecfloat34",
                               [](const Decfloat34& a, const Decfloat34&) {
                                 const Decfloat16 narrow = Narrow(a);
                                 Decfloat34 wide;
                                 Decfloat16ToDecfloat34(&wide, &narrow);
                               }},
                    NoHeapCase{"Decimal64Compare",
                               [](const Decfloat34& a, const Decfloat34& b) {
                                 const Decimal64 left = Narrow(a),
                                                 right = Narrow(b);
                                 Decimal64Compare(&left, &right);
                               }},
                    NoHeapCase{"Decfloat34ZeroAndFromUInt32",
                               [](const Decfloat34& a, const Decfloat34&) {
                                 Decfloat34 out;
                                 Decfloat34Zero(&out);
                                 uint32_t value;
                                 std::memcpy(&value, a.bytes, sizeof value);
                                 Decfloat34FromUInt32(&out, value);
                               }},
                    NoHeapCase{"Int128AddDivCompare",
                               [](const Decfloat34& a, const Decfloat34& b) {
                                 const Int128 left = Integer(a);
                                 Int128 right = Integer(b), dividend = left,
                                        remainder;
                                 Int128Add(&left, &right);
                                 Int128Div(&dividend, &right, &remainder);
                                 Int128Compare(&left, &right);
                               }},
                    NoHeapCase{"Int128ToStringAndBack",
                               [](const Decfloat34& a, const Decfloat34&) {
                                 const Int128 value = Integer(a);
                                 char text[NUMVALE_INT128_TEXT_MAX + 1] = {};
                                 Int128ToString(&value, text);
                                 Int128 back;
                                 Int128FromString(&back, text);
                               }}),
    [](const testing::TestParamInfo<NoHeapCase>& param) {
      return std::string(param.param.name);
    });

}  // namespace
}  // namespace numvale::test
