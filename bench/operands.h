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

// "money": up to 15 digits, exponents -2 .. 0, written as 1234.56;
// "full": 34 digits, exponents anywhere in the decimal128 range;
// "near0": 34 digits, exponents -4 .. 4, so that sums align and round;
// "specials": zeros, infinities, NaNs, subnormals among ordinary values.
std::vector<DecimalSet> DecimalSets();

struct Decimal64Set {
  std::string name;
  std::vector<Decfloat16> records, other_records;
};

// "money" as above; "full": 16 digits across the decimal64 range;
// "specials" as above, decimal64 subnormals included.
std::vector<Decimal64Set> Decimal64Sets();

struct UInt32Set {
  std::string name;
  std::vector<uint32_t> values;
};

// "small": below 10^6; "any": the whole 32-bit range.
std::vector<UInt32Set> UInt32Sets();

}  // namespace numvale::bench

#endif  // NUMVALE_BENCH_OPERANDS_H_
