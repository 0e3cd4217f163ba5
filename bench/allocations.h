// Counts the heap requests made while counting is on. The benchmark program
// defines malloc, calloc, realloc and free itself (allocations.cc); the
// dynamic linker binds libnumvale.so's calls, and operator new's, to them.
#ifndef NUMVALE_BENCH_ALLOCATIONS_H_
#define NUMVALE_BENCH_ALLOCATIONS_H_

#include <cstddef>

namespace numvale::bench {

// Starts counting from zero. The benchmark runs on one thread, so the
// counter is a plain one.
void StartCountingAllocations();

// Stops counting; returns the malloc, calloc and realloc calls since the
// start.
size_t StopCountingAllocations();

}  // namespace numvale::bench

#endif  // NUMVALE_BENCH_ALLOCATIONS_H_
