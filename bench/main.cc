// numvale_bench: with Google Benchmark's flags, times the cases; with
// --count=CALLS [--filter=TEXT] under callgrind, counts their instructions.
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
  std::string filter;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--count=", 8) == 0) count = argv[i] + 8;
    if (std::strncmp(argv[i], "--filter=", 9) == 0) filter = argv[i] + 9;
  }
  if (count != nullptr) {
    return CountInstructions(filter, std::strtoul(count, nullptr, 10));
  }

  for (const Case& c : Cases()) {
    benchmark::RegisterBenchmark(c.name.c_str(), c.time);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
