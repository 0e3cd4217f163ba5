// The exports of a second build of the library, loaded at run time beside
// the one linked in: scripts/bench builds the library as it stood at an
// earlier revision and names the file in NUMVALE_BENCH_BASELINE, so that
// every export is timed against that build in the same run ("baseline").
#ifndef NUMVALE_BENCH_BASELINE_H_
#define NUMVALE_BENCH_BASELINE_H_

#include "export_list.h"
#include "numvale.h"

namespace numvale::bench {

struct Baseline {
#define NUMVALE_BENCH_POINTER(name) decltype(&::name) name;
  NUMVALE_EXPORTS(NUMVALE_BENCH_POINTER)
#undef NUMVALE_BENCH_POINTER
};

// The baseline build's exports, or nullptr when NUMVALE_BENCH_BASELINE is
// not set. Exits when it is set and the library or an export is missing.
const Baseline* LoadBaseline();

}  // namespace numvale::bench

#endif  // NUMVALE_BENCH_BASELINE_H_
