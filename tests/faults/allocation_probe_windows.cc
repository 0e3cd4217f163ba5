// The Windows probe: Numvale.dll calls the C runtime's allocation
// functions through its import address table, so replacing those entries
// (once, for the life of the program) puts the watch in front of every
// heap request the library makes. The test program's own allocations do
// not pass through it.
#include <windows.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "faults/allocation_probe.h"
#include "faults/watch_state.h"

namespace numvale::test {
namespace {

WatchState watch;

using MallocFunction = void*(__cdecl*)(size_t);
using CallocFunction = void*(__cdecl*)(size_t, size_t);
using ReallocFunction = void*(__cdecl*)(void*, size_t);
using FreeFunction = void(__cdecl*)(void*);

// The library's own entries, kept for forwarding; they stay the C
// runtime's functions when the library does not import one of them.
MallocFunction real_malloc = std::malloc;
CallocFunction real_calloc = std::calloc;
ReallocFunction real_realloc = std::realloc;
FreeFunction real_free = std::free;

void* __cdecl WatchedMalloc(size_t size) {
  if (!watch.active()) return real_malloc(size);
  if (!watch.Admit()) return nullptr;
  void* block = real_malloc(size);
  watch.Allocated(block);
  return block;
}

void* __cdecl WatchedCalloc(size_t count, size_t size) {
  if (!watch.active()) return real_calloc(count, size);
  if (!watch.Admit()) return nullptr;
  void* block = real_calloc(count, size);
  watch.Allocated(block);
  return block;
}

void* __cdecl WatchedRealloc(void* block, size_t size) {
  if (!watch.active()) return real_realloc(block, size);
  if (!watch.Admit()) return nullptr;
  void* moved = real_realloc(block, size);
  if (moved != nullptr) {
    watch.Freed(block);
    watch.Allocated(moved);
  }
  return moved;
}

void __cdecl WatchedFree(void* block) {
  if (watch.active()) watch.Freed(block);
  real_free(block);
}

// Replaces the module's import entry for the function `name`, imported by
// name from any DLL; returns false when the module does not import it.
template <typename Function>
bool Redirect(HMODULE module, const char* name, Function replacement,
              Function* original) {
  auto* base = reinterpret_cast<BYTE*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt =
      reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0) return false;
  for (auto* dll = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(
           base + imports.VirtualAddress);
       dll->Name != 0; ++dll) {
    if (dll->OriginalFirstThunk == 0) continue;  // no names to go by
    auto* names =
        reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* import = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(
          base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(import->Name), name) != 0) {
        continue;
      }
      DWORD protection = 0;
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function,
                     PAGE_READWRITE, &protection);
      *original = reinterpret_cast<Function>(slots->u1.Function);
      slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection,
                     &protection);
      return true;
    }
  }
  return false;
}

void InstallOnce() {
  static const bool installed = [] {
    HMODULE library = GetModuleHandleA("Numvale.dll");
    if (library == nullptr) std::abort();
    // The library allocates with malloc and frees with free; without
    // both entries the probe would watch nothing.
    const bool watched =
        Redirect(library, "malloc", WatchedMalloc, &real_malloc) &&
        Redirect(library, "free", WatchedFree, &real_free);
    Redirect(library, "calloc", WatchedCalloc, &real_calloc);
    Redirect(library, "realloc", WatchedRealloc, &real_realloc);
    if (!watched) std::abort();
    return true;
  }();
  (void)installed;
}

}  // namespace

void StartWatch(int refuse_at) {
  InstallOnce();
  watch.Start(refuse_at);
}

HeapUse StopWatch() { return watch.Stop(); }

}  // namespace numvale::test
