// numvale_bench: with Google Benchmark's flags, times the cases; with
// --count=CALLS under callgrind, counts their instructions; with
// --allocations=CALLS, counts their heap allocations per call; with
// --time=CALLS[,REPETITIONS], times them with the harness's own timer (the
// only mode of the Windows build). --filter=TEXT picks the cases of the
// last three modes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "harness.h"

namespace numvale::bench {
void AddDecimalCases();
void AddIntegerCases();
}  // namespace numvale::bench

int main(int argc, char** argv) {
  using namespace numvale::bench;
  AddDecimalCases();
  AddIntegerCases();

  const char* count = nullptr;
  const char* allocations = nullptr;
  const char* time = nullptr;
  std::string filter;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--count=", 8) == 0) count = argv[i] + 8;
    if (std::strncmp(argv[i], "--allocations=", 14) == 0) {
      allocations = argv[i] + 14;
    }
    if (std::strncmp(argv[i], "--time=", 7) == 0) time = argv[i] + 7;
    if (std::strncmp(argv[i], "--filter=", 9) == 0) filter = argv[i] + 9;
  }
  if (time != nullptr) {
    char* end = nullptr;
    const size_t calls = std::strtoul(time, &end, 10);
    const long repetitions =
        *end == ',' ? std::strtol(end + 1, nullptr, 10) : 11;
    if (calls == 0 || repetitions < 1 || repetitions > 1000) {
      std::fprintf(stderr,
                   "--time=CALLS[,REPETITIONS]: CALLS at least 1, "
                   "REPETITIONS 1 to 1000\n");
      return 2;
    }
    return TimeCases(filter, calls, static_cast<int>(repetitions));
  }
#if NUMVALE_BENCH_FULL
  if (count != nullptr) {
    return CountInstructions(filter, std::strtoul(count, nullptr, 10));
  }
  if (allocations != nullptr) {
    return CountAllocations(filter, std::strtoul(allocations, nullptr, 10));
  }

  for (const Case& c : Cases()) {
    benchmark::RegisterBenchmark(c.name.c_str(), c.time);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
#else
  if (count != nullptr || allocations != nullptr) {
    std::fprintf(stderr, "--count and --allocations are x86-64 only\n");
  }
  std::fprintf(stderr,
               "usage: numvale_bench --time=CALLS[,REPETITIONS] "
               "[--filter=TEXT]\n");
  return 2;
#endif
}
