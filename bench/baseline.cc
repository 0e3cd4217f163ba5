// Loads the baseline build by path (dlopen with local symbols, so that its
// exports do not displace the linked library's) or, on Windows, by name.
#include "baseline.h"

#include <cstdio>
#include <cstdlib>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace numvale::bench {
namespace {

// Never returns, so callers go on without handling a null library or address; the process ends
// with status 2.
[[noreturn]] void Fail(const char* what, const char* name) {
  std::fprintf(stderr, "NUMVALE_BENCH_BASELINE: %s %s\n", what, name);
  std::exit(2);
}

Baseline Load(const char* path) {
#if defined(_WIN32)
  HMODULE library = LoadLibraryA(path);
  auto find = [library](const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(library, name));
  };
#else
  // RTLD_NOW resolves the library's function references here, so an unresolved one fails the load,
  // not a later call, and no timed call pays for lazy binding.
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  auto find = [library](const char* name) { return dlsym(library, name); };
#endif
  if (library == nullptr) Fail("cannot load", path);
  Baseline baseline;
// For Decfloat34Add, this looks up "Decfloat34Add" and casts the address to the linked export's
// type; the lookup checks no signature, so both builds must agree on it.
#define NUMVALE_BENCH_FIND(name)                                  \
  if (void* address = find(#name)) {                              \
    baseline.name = reinterpret_cast<decltype(&::name)>(address); \
  } else {                                                        \
    Fail("has no export", #name);                                 \
  }
  NUMVALE_EXPORTS(NUMVALE_BENCH_FIND)
#undef NUMVALE_BENCH_FIND
  return baseline;
}

}  // namespace

const Baseline* LoadBaseline() {
  static const char* path = std::getenv("NUMVALE_BENCH_BASELINE");
  if (path == nullptr || *path == '\0') return nullptr;
  // Loaded on the first call only; later calls return the same table.
  static const Baseline baseline = Load(path);
  return &baseline;
}

}  // namespace numvale::bench
