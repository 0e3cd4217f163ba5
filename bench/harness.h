// The benchmark cases: each one calls one implementation of one operation
// over one operand set, cycling through the set, and is both timed (Google
// Benchmark) and counted (instructions under callgrind) from the same loop.
#ifndef NUMVALE_BENCH_HARNESS_H_
#define NUMVALE_BENCH_HARNESS_H_

#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace numvale::bench {

// Operands per set. A power of two, so that stepping through a set costs a
// mask rather than a division; small enough that a set stays in cache.
constexpr size_t kSetSize = 1024;

struct Case {
  std::string name;  // "Export/operands/implementation"
  std::function<void(benchmark::State&)> time;
  std::function<void(size_t calls)> run;
};

std::vector<Case>& Cases();

// Registers call(i) for operand i as a case. The loop is instantiated for
// each call, so that nothing but the call itself varies between cases.
template <typename Call>
void AddCase(std::string name, Call call) {
  Cases().push_back(Case{
      std::move(name),
      [call](benchmark::State& state) {
        size_t i = 0;
        for (auto _ : state) {
          call(i);
          i = (i + 1) & (kSetSize - 1);
        }
        state.SetItemsProcessed(state.iterations());
      },
      [call](size_t calls) {
        for (size_t n = 0; n < calls; ++n) call(n & (kSetSize - 1));
      }});
}

// Runs every case whose name contains filter under callgrind, one statistics
// dump per case, named after it, holding exactly `calls` calls.
int CountInstructions(const std::string& filter, size_t calls);

}  // namespace numvale::bench

#endif  // NUMVALE_BENCH_HARNESS_H_
