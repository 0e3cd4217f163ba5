// The exports of a second build of the library, loaded at run time beside
// the one linked in: scripts/bench builds the library as it stood at an
// earlier revision and names the file in NUMVALE_BENCH_BASELINE, so that
// every export is timed against that build in the same run ("baseline").
#ifndef NUMVALE_BENCH_BASELINE_H_
#define NUMVALE_BENCH_BASELINE_H_

#include "numvale.h"

namespace numvale::bench {

#define NUMVALE_BENCH_EXPORTS(X) \
  X(Decfloat34Zero)              \
  X(Decfloat34FromUInt32)        \
  X(Decfloat34FromString)        \
  X(Decfloat34ToString)          \
  X(Decfloat16ToDecfloat34)      \
  X(Decfloat34Add)               \
  X(Decfloat34Div)               \
  X(Decfloat34Compare)           \
  X(DecimalAdd)                  \
  X(DecimalCompare)              \
  X(Decimal64Compare)            \
  X(Int128FromString)            \
  X(Int128ToString)              \
  X(Int128Add)                   \
  X(Int128Div)                   \
  X(Int128Compare)

struct Baseline {
#define NUMVALE_BENCH_POINTER(name) decltype(&::name) name;
  NUMVALE_BENCH_EXPORTS(NUMVALE_BENCH_POINTER)
#undef NUMVALE_BENCH_POINTER
};

// The baseline build's exports, or nullptr when NUMVALE_BENCH_BASELINE is
// not set. Exits when it is set and the library or an export is missing.
const Baseline* LoadBaseline();

}  // namespace numvale::bench

#endif  // NUMVALE_BENCH_BASELINE_H_
