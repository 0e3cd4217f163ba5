#include "harness.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#if NUMVALE_BENCH_FULL
#include <valgrind/callgrind.h>

#include "allocations.h"
#endif

namespace numvale::bench {

std::vector<Case>& Cases() {
  static std::vector<Case> cases;
  return cases;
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
    if (c.name.find(filter) == std::string::npos) continue;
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

int CountAllocations(const std::string& filter, size_t calls) {
  for (const Case& c : Cases()) {
    if (c.name.find(filter) == std::string::npos) continue;
    // The warm-up pass, as for the instruction counts: whatever a first
    // call sets up once is not a cost per call.
    c.run(kSetSize);
    StartCountingAllocations();
    c.run(calls);
    const size_t allocations = StopCountingAllocations();
    std::printf("%s %.4f\n", c.name.c_str(),
                static_cast<double>(allocations) / static_cast<double>(calls));
  }
  return 0;
}
#endif

int TimeCases(const std::string& filter, size_t calls, int repetitions) {
  using Clock = std::chrono::steady_clock;
  std::vector<const Case*> selected;
  for (const Case& c : Cases()) {
    if (c.name.find(filter) != std::string::npos) selected.push_back(&c);
  }
  // Round after round over all cases, so that a burst of load elsewhere on
  // the machine falls on one repetition of many cases, not on all
  // repetitions of one.
  std::vector<std::vector<double>> ns(selected.size());
  for (const Case* c : selected) c->run(kSetSize);  // warm-up, untimed
  for (int round = 0; round < repetitions; ++round) {
    for (size_t k = 0; k < selected.size(); ++k) {
      const Clock::time_point start = Clock::now();
      selected[k]->run(calls);
      const Clock::time_point end = Clock::now();
      const std::chrono::duration<double, std::nano> elapsed = end - start;
      ns[k].push_back(elapsed.count() / static_cast<double>(calls));
    }
  }
  for (size_t k = 0; k < selected.size(); ++k) {
    std::vector<double>& times = ns[k];
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    const double median =
        n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    std::printf("%s %.2f\n", selected[k]->name.c_str(), median);
  }
  return 0;
}

}  // namespace numvale::bench
