// The library's entry routine. The library sets up no per-process or
// per-thread state, so every reason the loader calls for succeeds at once.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
