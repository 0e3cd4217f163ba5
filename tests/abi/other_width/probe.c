/* Built for the other width than the build's: loads the Numvale.dll beside
 * it, which Windows must refuse with ERROR_BAD_EXE_FORMAT (193), as it
 * refuses any DLL of the other width. Exits with 0 when it does. */
#include <stdio.h>
#include <windows.h>

int main(void) {
  HMODULE library = LoadLibraryA("Numvale.dll");
  DWORD error = GetLastError();
  printf("%u-bit process: Numvale.dll %s, error %lu\n",
         (unsigned)(sizeof(void*) * 8), library ? "loaded" : "not loaded",
         (unsigned long)error);
  return library == NULL && error == ERROR_BAD_EXE_FORMAT ? 0 : 1;
}
