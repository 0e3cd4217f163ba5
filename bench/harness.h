// The benchmark cases: each one calls one implementation of one operation
// over one operand set, cycling through the set, and is timed (Google
// Benchmark natively, the harness's own timer on Windows), counted
// (instructions under callgrind) and watched for heap allocations from the
// same loop.
#ifndef NUMVALE_BENCH_HARNESS_H_
#define NUMVALE_BENCH_HARNESS_H_

// The x86-64 Linux build has Google Benchmark, callgrind, the allocation
// counter and every comparator; the Windows builds have none of these and
// time the cases themselves (TimeCases).
#if defined(_WIN32)
#define NUMVALE_BENCH_FULL 0
#else
#define NUMVALE_BENCH_FULL 1
#endif

#if NUMVALE_BENCH_FULL
#include <benchmark/benchmark.h>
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

#if NUMVALE_BENCH_FULL
using benchmark::DoNotOptimize;
#else
// Google Benchmark's barrier: the value must be computed and may be read.
template <typename T>
inline void DoNotOptimize(const T& value) {
  asm volatile("" : : "r,m"(value) : "memory");
}
#endif

struct Case {
  std::string name;  // "Export/operands/implementation"
#if NUMVALE_BENCH_FULL
  std::function<void(benchmark::State&)> time;
#endif
  std::function<void(size_t calls)> run;
};

std::vector<Case>& Cases();

// Calls call(i) for operand i, `calls` times, cycling through the set.
template <typename Call>
void RunCalls(const Call& call, size_t calls) {
  for (size_t n = 0; n < calls; ++n) call(n & (kSetSize - 1));
}

// Registers call(i) for operand i as a case. The loops are instantiated for
// each call, so that nothing but the call itself varies between cases.
template <typename Call>
void AddCase(std::string name, Call call) {
  Case c;
  c.name = std::move(name);
#if NUMVALE_BENCH_FULL
  c.time = [call](benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
      call(i);
      i = (i + 1) & (kSetSize - 1);
    }
    state.SetItemsProcessed(state.iterations());
  };
#endif
  c.run = [call](size_t calls) { RunCalls(call, calls); };
  Cases().push_back(std::move(c));
}

#if NUMVALE_BENCH_FULL
// Runs every case whose name contains filter under callgrind, one statistics
// dump per case, named after it, holding exactly `calls` calls.
int CountInstructions(const std::string& filter, size_t calls);

// Runs every case whose name contains filter for `calls` calls and prints
// one line per case: its name and the heap allocations (malloc, calloc and
// realloc requests) per call.
int CountAllocations(const std::string& filter, size_t calls);
#endif

// Times every case whose name contains filter: `repetitions` rounds over
// all cases, each timing `calls` calls of every case with steady_clock;
// prints one line per case, its name and the median ns per call.
int TimeCases(const std::string& filter, size_t calls, int repetitions);

}  // namespace numvale::bench

#endif  // NUMVALE_BENCH_HARNESS_H_
