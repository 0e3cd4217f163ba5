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
