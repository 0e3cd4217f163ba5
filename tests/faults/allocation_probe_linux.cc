// The native probe: this program's own malloc, free, calloc and realloc,
// which take precedence over glibc's for the shared library too, and which
// forward to glibc's allocator under its internal names.
#include <cstddef>

#include "faults/allocation_probe.h"
#include "faults/watch_state.h"

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void __libc_free(void* block);
}

namespace numvale::test {
namespace {

// Constant-initialised, so that allocations made before main see an
// inactive watch.
WatchState watch;

}  // namespace

void StartWatch(int refuse_at) { watch.Start(refuse_at); }

HeapUse StopWatch() { return watch.Stop(); }

}  // namespace numvale::test

using numvale::test::watch;

extern "C" {

void* malloc(size_t size) noexcept {
  if (!watch.active()) return __libc_malloc(size);
  if (!watch.Admit()) return nullptr;
  void* block = __libc_malloc(size);
  watch.Allocated(block);
  return block;
}

void* calloc(size_t count, size_t size) noexcept {
  if (!watch.active()) return __libc_calloc(count, size);
  if (!watch.Admit()) return nullptr;
  void* block = __libc_calloc(count, size);
  watch.Allocated(block);
  return block;
}

void* realloc(void* block, size_t size) noexcept {
  if (!watch.active()) return __libc_realloc(block, size);
  if (!watch.Admit()) return nullptr;
  void* moved = __libc_realloc(block, size);
  if (moved != nullptr) {
    watch.Freed(block);
    watch.Allocated(moved);
  }
  return moved;
}

void free(void* block) noexcept {
  if (watch.active()) watch.Freed(block);
  __libc_free(block);
}

}  // extern "C"
