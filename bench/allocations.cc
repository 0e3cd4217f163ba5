// The program's own malloc, calloc, realloc and free, which take precedence
// over glibc's for the shared libraries too, forwarding to glibc's
// allocator under its internal names.
#include "allocations.h"

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void __libc_free(void* block);
}

namespace numvale::bench {
namespace {

// Constant-initialised, so that allocations made before main find them set.
bool counting = false;
size_t allocations = 0;

void Count() {
  if (counting) ++allocations;
}

}  // namespace

void StartCountingAllocations() {
  allocations = 0;
  counting = true;
}

size_t StopCountingAllocations() {
  counting = false;
  return allocations;
}

}  // namespace numvale::bench

extern "C" {

void* malloc(size_t size) noexcept {
  numvale::bench::Count();
  return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) noexcept {
  numvale::bench::Count();
  return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size) noexcept {
  numvale::bench::Count();
  return __libc_realloc(block, size);
}

void free(void* block) noexcept { __libc_free(block); }

}  // extern "C"
