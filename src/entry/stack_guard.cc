// The stack protector's guard value and failure handler for Numvale.dll.
//
// GCC's own (libssp) fills its guard from CryptGenRandom in a constructor
// that runs inside DLL_PROCESS_ATTACH: that loads CryptoAPI's DLLs under
// the loader lock, and a failure leaves a fixed guard. Defining both
// symbols here keeps libssp's out of the link. The guard is set by the
// entry routine, before any protected function can run, from what the
// process has at hand through kernel32 alone, as MSVC's start-up code does
// for its own cookie, plus the processor's random number generator where
// there is one. This file is built without a stack protector: it runs
// before the guard has its value and writes it.
#include <cpuid.h>
#include <stdint.h>
#include <windows.h>

#include "entry/stack_guard.h"

// The name and type GCC's protected code reads (a pointer-sized word). Any
// fixed value until the entry routine sets it; nothing protected runs
// before.
extern "C" uintptr_t __stack_chk_guard;
uintptr_t __stack_chk_guard = (uintptr_t)0x2f8a9b37e1c64d05ull;

// A 64-bit mixing step (splitmix64's finaliser): every input bit moves
// about half the output bits, so inputs that differ in a few low bits (the
// clock, the ids) still give unrelated guards.
static uint64_t mix(uint64_t state, uint64_t input) {
  uint64_t z = state + input + 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// 64 bits from RDRAND, or 0 where the processor lacks it or it keeps
// failing (ten tries, as Intel advises).
__attribute__((target("rdrnd"))) static uint64_t processor_random() {
  unsigned int eax, ebx, ecx, edx;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || !(ecx & bit_RDRND)) return 0;
  uint64_t value = 0;
  for (int half = 0; half < 2; ++half) {
    unsigned int word = 0;
    for (int attempt = 0; attempt < 10 && !__builtin_ia32_rdrand32_step(&word);
         ++attempt) {
    }
    value = value << 32 | word;
  }
  return value;
}

void numvale_set_stack_guard(HINSTANCE image) {
  FILETIME time;
  GetSystemTimeAsFileTime(&time);
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  volatile int on_stack = 0;

  uint64_t state = 0;
  state = mix(state, (uint64_t)time.dwHighDateTime << 32 | time.dwLowDateTime);
  state = mix(state, (uint64_t)counter.QuadPart);
  state =
      mix(state, (uint64_t)GetCurrentProcessId() << 32 | GetCurrentThreadId());
  state = mix(state, GetTickCount());
  // The image's and the stack's addresses differ by boot and by process
  // where Windows randomises them.
  state = mix(state, reinterpret_cast<uintptr_t>(image));
  state = mix(state, reinterpret_cast<uintptr_t>(&on_stack));
  state = mix(state, processor_random());
  // A 32-bit guard takes both halves. Never 0, the value of a zeroed
  // stack.
  uintptr_t guard = (uintptr_t)(state ^ (state >> 32));
  __stack_chk_guard = guard != 0 ? guard : 1;
}

// A protected function found its frame overwritten: end the process at
// once, with no unwinding, no handler and no library load, as MSVC's code
// does: a fast fail (int 0x29, reported to Windows Error Reporting) where
// Windows has it, else TerminateProcess.
[[noreturn]] static void fail_fast() {
  if (IsProcessorFeaturePresent(PF_FASTFAIL_AVAILABLE)) {
    __asm__ volatile("int $0x29"
                     :
                     : "c"(FAST_FAIL_STACK_COOKIE_CHECK_FAILURE)
                     : "memory");
  }
  TerminateProcess(GetCurrentProcess(), STATUS_STACK_BUFFER_OVERRUN);
  __builtin_trap();
}

extern "C" __attribute__((noreturn)) void __stack_chk_fail() { fail_fast(); }

// What a fortified C library call (_FORTIFY_SOURCE) calls on an overflow;
// defined here too, so that such a call never brings libssp's guard in.
extern "C" __attribute__((noreturn)) void __chk_fail() { fail_fast(); }
