// The library's entry routine. The library sets up no per-process or
// per-thread state beyond the stack protector's guard, so every reason the
// loader calls for succeeds at once. Built without the stack protector (it
// runs before the guard has its value), and calls kernel32 only.
#include <windows.h>

#include "entry/stack_guard.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE image, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) numvale_set_stack_guard(image);
  return TRUE;
}

// The MinGW-w64 runtime's thread-attach callback resets the x87 unit of
// each thread the host starts (fninit, through _fpreset): a host that set
// its own precision or rounding would find it undone, and on Windows the
// new thread would begin at 64-bit precision instead of the 53 bits that
// the system gives it. The floating-point state is the host's, so this
// definition, which the linker takes before the runtime's, leaves it alone.
extern "C" void _fpreset() {}
