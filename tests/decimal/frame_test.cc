// What every decimal export shares: one fixed context per call and nothing
// kept between calls, a status word without internal bits, no trap ever
// taken.
#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <string>

#include "support.h"

namespace numvale::test {
namespace {

// decNumber adds conditions to a context's status and does not clear them itself, so a context
// kept between calls would show 0x1 or 0xA20 again in the two reads that expect 0.
TEST(DecimalFrame, NoConditionSurvivesACall) {
  Decfloat34 record;
  EXPECT_EQ(0x1u, Decfloat34FromString(&record, "abc"));
  EXPECT_EQ(0u, Decfloat34FromString(&record, "1"));
  EXPECT_EQ(0xA20u, Decfloat34FromString(&record, "1E+9999"));
  EXPECT_EQ(0u, Decfloat34FromString(&record, "2.5"));
}

// Texts of every shape the reader handles, from a fixed seed.
std::string RandomText(std::mt19937& random) {
  static const char* const kSpecials[] = {"Inf",    "-Infinity", "NaN",  "sNaN",
                                          "-NaN77", "sNaN1234",  "",     "+",
                                          "e5",     "NaN1e1",    "1..2", "--1"};
  std::uniform_int_distribution<int> pick(0, 99);
  if (pick(random) < 10) {
    return kSpecials[static_cast<size_t>(pick(random)) % std::size(kSpecials)];
  }
  std::string text;
  if (pick(random) < 50) text += pick(random) < 50 ? '-' : '+';
  // 1 to 45 digits, so some coefficients exceed the 34 a record holds and must be rounded.
  const int digits = 1 + pick(random) % 45;
  // A point equal to digits is never reached by the loop and leaves an integer; 0 can give a text
  // such as ".75".
  const int point = pick(random) % (digits + 1);
  for (int i = 0; i < digits; ++i) {
    if (i == point && pick(random) < 50) text += '.';
    text += static_cast<char>('0' + pick(random) % 10);
  }
  if (pick(random) < 70) {
    // The ends lie beyond both exponent limits, so overflow, underflow and clamping can all come
    // up.
    const int exponent = (pick(random) - 50) * 130;  // -6500 .. 6370
    text += 'E' + std::to_string(exponent);
  }
  return text;
}

TEST(DecimalFrame, StatusWordHoldsOnlyConditionFlags) {
  // DEC_Conversion_syntax .. DEC_Underflow, without DEC_Lost_digits (a
  // subset-arithmetic flag) and without the internal signalling-NaN marker.
  constexpr uint32_t kConditionFlags = 0x00003EFF;
  std::mt19937 random(20261222);
  Decfloat34 record;
  for (int i = 0; i < 20000; ++i) {
    const std::string text = RandomText(random);
    const uint32_t status = Decfloat34FromString(&record, text.c_str());
    ASSERT_EQ(0u, status & ~kConditionFlags) << text;
  }
}

volatile std::sig_atomic_t g_floating_point_signals = 0;

// Stores 1 rather than adding, so the flag tells that a signal came, not how many.
extern "C" void CountFloatingPointSignal(int) { g_floating_point_signals = 1; }

TEST(DecimalFrame, NoExportRaisesSigfpe) {
  auto* previous = std::signal(SIGFPE, CountFloatingPointSignal);
  const char* const texts[] = {
      "0",       "-0",
      "1",       "sNaN5",
      "NaN",     "Inf",
      "-Inf",    "abc",
      "1E+6144", "9.999999999999999999999999999999999E+6144",
      "1E-6176", "3"};
  for (const char* x : texts) {
    Decfloat34 record;
    Decfloat34FromString(&record, x);
    char text[NUMVALE_DECIMAL_TEXT_SIZE];
    Decfloat34ToString(&record, text);
    for (const char* y : texts) {
      Decfloat34 a = Dec(x);
      const Decfloat34 b = Dec(y);
      Decfloat34Add(&a, &b);
      // The sum has replaced a, so x is loaded again; the comparison after the division then sees
      // the quotient, and DecimalCompare below takes x itself.
      a = Dec(x);
      Decfloat34Div(&a, &b);  // 0/0, x/0, sNaN, overflow, underflow
      Decfloat34Compare(&a, &b);
      char sum[NUMVALE_DECIMAL_TEXT_SIZE];
      // DecimalAdd writes its result over its second argument, so y, a literal, is copied to a
      // writable buffer first.
      std::strcpy(sum, y);
      DecimalAdd(x, sum);
      DecimalCompare(x, y);
    }
  }
  // Despite its name this is a signalling NaN with payload 1: the 0x02 bit of the top byte makes
  // it signal.
  const Decfloat16 nan = Decfloat16Bits(0x7E00000000000001);
  Decfloat34 wide;
  Decfloat16ToDecfloat34(&wide, &nan);
  Decimal64Compare(&nan, &nan);
  Decfloat34Zero(&wide);
  Decfloat34FromUInt32(&wide, 4294967295u);
  // The earlier handler goes back before the check, so later tests in this process do not run with
  // this one.
  std::signal(SIGFPE, previous);
  EXPECT_EQ(0, g_floating_point_signals);
}

}  // namespace
}  // namespace numvale::test
