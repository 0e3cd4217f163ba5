// The stack protector's guard for Numvale.dll (stack_guard.cc).
#ifndef NUMVALE_ENTRY_STACK_GUARD_H_
#define NUMVALE_ENTRY_STACK_GUARD_H_

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Gives the guard its per-process value. Called once, by the entry routine
 * at process attach, before any function built with the stack protector
 * runs; the caller must be built without it. */
void numvale_set_stack_guard(HINSTANCE image);

#ifdef __cplusplus
}
#endif

#endif  // NUMVALE_ENTRY_STACK_GUARD_H_
