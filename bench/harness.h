// The benchmark cases: each one calls one implementation of one operation
// over one operand set, one call per operation, cycling through the set. The
// same loop is timed (TimeCases), counted under callgrind and watched for
// heap allocations.
#ifndef NUMVALE_BENCH_HARNESS_H_
#define NUMVALE_BENCH_HARNESS_H_

// The x86-64 Linux build has callgrind, the allocation watch and the peers
// that exist only there (Intel's library, abseil, __int128); the Windows
// builds time the cases only.
#if defined(_WIN32)
#define NUMVALE_BENCH_FULL 0
#else
#define NUMVALE_BENCH_FULL 1
#endif

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace numvale::bench {

// Operands per set. A power of two, so that stepping through a set costs a
// mask rather than a division; small enough that a set stays in cache.
constexpr size_t kSetSize = 1024;

// The value must be computed and may be read: the call cannot be dropped.
template <typename T>
inline void DoNotOptimize(const T& value) {
  asm volatile("" : : "r,m"(value) : "memory");
}

struct Case {
  std::string name;  // "Export/operands/implementation"
  std::function<void(size_t calls)> run;
  bool timed_only = false;  // too slow to count under callgrind
};

std::vector<Case>& Cases();

// Registers call(i) for operand i as a case. The loop is instantiated for
// each call, so that nothing but the call itself varies between cases.
template <typename Call>
void AddCase(std::string name, Call call, bool timed_only = false) {
  Cases().push_back({std::move(name),
                     [call](size_t calls) {
                       for (size_t n = 0; n < calls; ++n) {
                         call(n & (kSetSize - 1));
                       }
                     },
                     timed_only});
}

// Times every case whose name contains filter: each case is first sized to
// take about round_ms per round, then `rounds` rounds each run every case
// once, in turn, so that a burst of load elsewhere on the machine falls on
// one round of many cases rather than on all rounds of one. Prints one line
// per case: its name, the best round's ns per call and the calls per round.
int TimeCases(const std::string& filter, int rounds, double round_ms);

#if NUMVALE_BENCH_FULL
// Runs every case whose name contains filter (but those timed only) under
// callgrind, one statistics
// dump per case, named after it, holding exactly `calls` calls.
int CountInstructions(const std::string& filter, size_t calls);

// Runs every case whose name contains filter (but those timed only) for
// `calls` calls and prints
// one line per case: its name and the heap allocations (malloc, calloc and
// realloc requests) per call.
int CountAllocations(const std::string& filter, size_t calls);
#endif

}  // namespace numvale::bench

#endif  // NUMVALE_BENCH_HARNESS_H_
