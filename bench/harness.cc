#include "harness.h"

#include <valgrind/callgrind.h>

#include <cstdio>

namespace numvale::bench {

std::vector<Case>& Cases() {
  static std::vector<Case> cases;
  return cases;
}

int CountInstructions(const std::string& filter, size_t calls) {
  if (!RUNNING_ON_VALGRIND) {
    std::fprintf(stderr, "--count needs valgrind --tool=callgrind "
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

}  // namespace numvale::bench
