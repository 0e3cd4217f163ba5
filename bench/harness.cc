#include "harness.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

#if NUMVALE_BENCH_FULL
#include <valgrind/callgrind.h>

#include "faults/allocation_probe.h"
#endif

namespace numvale::bench {
namespace {

using Clock = std::chrono::steady_clock;

double Nanoseconds(const Case& c, size_t calls) {
  const Clock::time_point start = Clock::now();
  c.run(calls);
  const std::chrono::duration<double, std::nano> elapsed = Clock::now() - start;
  return elapsed.count();
}

// Calls that take about round_ns: doubled from one until a run takes a
// tenth of it, then scaled.
size_t CallsPerRound(const Case& c, double round_ns) {
  size_t calls = 1;
  double ns = Nanoseconds(c, calls);
  while (ns < round_ns / 10 && calls < (size_t{1} << 30)) {
    calls *= 2;
    ns = Nanoseconds(c, calls);
  }
  const double scaled = static_cast<double>(calls) * round_ns / ns;
  return std::max<size_t>(1, static_cast<size_t>(scaled));
}

}  // namespace

std::vector<Case>& Cases() {
  static std::vector<Case> cases;
  return cases;
}

int TimeCases(const std::string& filter, int rounds, double round_ms) {
  std::vector<const Case*> selected;
  for (const Case& c : Cases()) {
    if (c.name.find(filter) != std::string::npos) selected.push_back(&c);
  }
  std::vector<size_t> calls;
  for (const Case* c : selected) {
    c->run(kSetSize);  // warm-up: lazy binding, caches
    calls.push_back(CallsPerRound(*c, round_ms * 1e6));
  }
  std::vector<double> best(selected.size(),
                           std::numeric_limits<double>::infinity());
  for (int round = 0; round < rounds; ++round) {
    for (size_t k = 0; k < selected.size(); ++k) {
      const double ns =
          Nanoseconds(*selected[k], calls[k]) / static_cast<double>(calls[k]);
      best[k] = std::min(best[k], ns);
    }
  }
  for (size_t k = 0; k < selected.size(); ++k) {
    std::printf("%s %.3f %zu\n", selected[k]->name.c_str(), best[k], calls[k]);
  }
  return 0;
}

#if NUMVALE_BENCH_FULL
int CountInstructions(const std::string& filter, size_t calls) {
  if (!RUNNING_ON_VALGRIND) {
    std::fprintf(stderr,
                 "--count needs valgrind --tool=callgrind "
                 "--collect-atstart=no\n");
    return 2;
  }
  for (const Case& c : Cases()) {
    if (c.timed_only || c.name.find(filter) == std::string::npos) continue;
    // One pass first, uncounted: it binds the lazy PLT entries and warms
    // whatever the first call sets up.
    c.run(kSetSize);
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    c.run(calls);
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(c.name.c_str());
  }
  return 0;
}

// The tests' allocation probe (tests/faults), which defines this program's
// malloc and its kin; it refuses nothing here.
int CountAllocations(const std::string& filter, size_t calls) {
  for (const Case& c : Cases()) {
    if (c.timed_only || c.name.find(filter) == std::string::npos) continue;
    // The warm-up pass, as for the instruction counts: whatever a first
    // call sets up once is not a cost per call.
    c.run(kSetSize);
    test::StartWatch();
    c.run(calls);
    const test::HeapUse use = test::StopWatch();
    std::printf(
        "%s %.4f\n", c.name.c_str(),
        static_cast<double>(use.allocations) / static_cast<double>(calls));
  }
  return 0;
}
#endif

}  // namespace numvale::bench
