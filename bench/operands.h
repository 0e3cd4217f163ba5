// Fixed-seed operand sets that look like the work hosts do: every run of the
// benchmark sees the same operands in the same order.
#ifndef NUMVALE_BENCH_OPERANDS_H_
#define NUMVALE_BENCH_OPERANDS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "numvale.h"

namespace numvale::bench {

// Decimal operands, as text and as the records the text converts to.
struct DecimalSet {
  std::string name;
  std::vector<std::string> texts;   // kSetSize left operands
  std::vector<std::string> others;  // kSetSize right operands
  std::vector<Decfloat34> records, other_records;
};

// "r34": random 34-digit coefficients, exponents -6 .. 6, half negative;
// "short": business data, 1 to 7 digits, mostly two decimals (1234.56);
// "mixed": money-like amounts, 2 to 4 fraction digits, magnitudes 1 to
// 10^12, a third of them sums of such amounts; "specials": zeros of any
// exponent, infinities, NaNs and sNaNs with and without payloads,
// subnormals, the largest finite values and values clamped as they are
// read, in equal parts.
std::vector<DecimalSet> DecimalSets();

struct Decimal64Set {
  std::string name;
  std::vector<Decfloat16> records, other_records;
};

// "r16": random 16-digit coefficients, exponents -6 .. 6; "short", "mixed"
// and "specials" as above, at decimal64's precision and range.
std::vector<Decimal64Set> Decimal64Sets();

// `count` texts of `length` random digits, the first not 0; from 3
// characters on, the one half way replaced by a decimal point, so that a
// text of n characters holds n - 1 significant digits and reading it rounds
// from 36 characters on.
std::vector<std::string> LongTexts(size_t length, size_t count);

struct UInt32Set {
  std::string name;
  std::vector<uint32_t> values;
};

// "small": below 10^6; "any": the whole 32-bit range.
std::vector<UInt32Set> UInt32Sets();

}  // namespace numvale::bench

#endif  // NUMVALE_BENCH_OPERANDS_H_
