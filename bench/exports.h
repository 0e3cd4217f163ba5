// How the benchmark's shared libraries (the peers, the decNumber calls, the
// empty calls) export their functions: only those so marked, so that a
// library exports none of the code linked into it (decNumber, the runtime),
// which the program has too.
#ifndef NUMVALE_BENCH_EXPORTS_H_
#define NUMVALE_BENCH_EXPORTS_H_

#if defined(_WIN32)
#if defined(NUMVALE_BENCH_EXPORTING)
#define NUMVALE_BENCH_API __declspec(dllexport)
#else
#define NUMVALE_BENCH_API __declspec(dllimport)
#endif
#else
#define NUMVALE_BENCH_API __attribute__((visibility("default")))
#endif

#endif  // NUMVALE_BENCH_EXPORTS_H_
