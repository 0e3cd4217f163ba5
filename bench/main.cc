// numvale_bench: with --time[=ROUNDS,MS] (the default), times the cases:
// best of ROUNDS rounds (9) of about MS milliseconds (10) per case; with
// --count=CALLS under callgrind, counts their instructions; with
// --allocations=CALLS, counts their heap allocations per call (the last two
// on x86-64 Linux only). --filter=TEXT picks the cases whose names contain
// TEXT; --list prints the names.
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
  const char* count = nullptr;
  const char* allocations = nullptr;
  int rounds = 9;
  double round_ms = 10;
  bool list = false;
  std::string filter;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strncmp(arg, "--count=", 8) == 0) {
      count = arg + 8;
    } else if (std::strncmp(arg, "--allocations=", 14) == 0) {
      allocations = arg + 14;
    } else if (std::strncmp(arg, "--time=", 7) == 0) {
      char* end = nullptr;
      rounds = static_cast<int>(std::strtol(arg + 7, &end, 10));
      round_ms = *end == ',' ? std::strtod(end + 1, nullptr) : round_ms;
    } else if (std::strncmp(arg, "--filter=", 9) == 0) {
      filter = arg + 9;
    } else if (std::strcmp(arg, "--list") == 0) {
      list = true;
    } else if (std::strcmp(arg, "--time") != 0) {
      std::fprintf(stderr,
                   "usage: numvale_bench [--time[=ROUNDS,MS] | --count=CALLS "
                   "| --allocations=CALLS | --list] [--filter=TEXT]\n");
      return 2;
    }
  }
  if (rounds < 1 || rounds > 1000 || !(round_ms > 0)) {
    std::fprintf(stderr, "--time=ROUNDS,MS: ROUNDS 1 to 1000, MS above 0\n");
    return 2;
  }
  AddDecimalCases();
  AddIntegerCases();
  if (list) {
    for (const Case& c : Cases()) {
      if (c.name.find(filter) != std::string::npos) {
        std::printf("%s\n", c.name.c_str());
      }
    }
    return 0;
  }
#if NUMVALE_BENCH_FULL
  if (count != nullptr) {
    return CountInstructions(filter, std::strtoul(count, nullptr, 10));
  }
  if (allocations != nullptr) {
    return CountAllocations(filter, std::strtoul(allocations, nullptr, 10));
  }
#else
  if (count != nullptr || allocations != nullptr) {
    std::fprintf(stderr, "--count and --allocations are x86-64 Linux only\n");
    return 2;
  }
#endif
  return TimeCases(filter, rounds, round_ms);
}
