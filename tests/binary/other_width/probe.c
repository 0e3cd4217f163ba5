/* Built for the other width than the build's: loads the Numvale.dll beside
 * it, which Windows must refuse with ERROR_BAD_EXE_FORMAT (193), as it
 * refuses any DLL of the other width. The DLL's PE header must name the
 * machine given as the argument (the build's width: 0x14c for i386, 0x8664
 * for x86-64). Exits with 0 when both hold. */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

/* The Machine field of the file's PE header (PE/COFF: the offset of the
 * "PE\0\0" signature at 0x3C, the machine right after it), or 0. */
static unsigned PeMachine(const char* path) {
  unsigned char bytes[4096];
  FILE* file = fopen(path, "rb");
  size_t size = file ? fread(bytes, 1, sizeof bytes, file) : 0;
  unsigned long offset;
  if (file) fclose(file);
  if (size < 0x40) return 0;
  offset = bytes[0x3C] | bytes[0x3D] << 8 | (unsigned long)bytes[0x3E] << 16 |
           (unsigned long)bytes[0x3F] << 24;
  if (offset + 6 > size || bytes[offset] != 'P' || bytes[offset + 1] != 'E' ||
      bytes[offset + 2] != 0 || bytes[offset + 3] != 0) {
    return 0;
  }
  return bytes[offset + 4] | bytes[offset + 5] << 8;
}

int main(int argc, char** argv) {
  unsigned expected = argc > 1 ? (unsigned)strtoul(argv[1], NULL, 16) : 0;
  unsigned machine = PeMachine("Numvale.dll");
  HMODULE library = LoadLibraryA("Numvale.dll");
  DWORD error = GetLastError();
  printf(
      "%u-bit process: Numvale.dll (machine 0x%x, expected 0x%x) %s, "
      "error %lu\n",
      (unsigned)(sizeof(void*) * 8), machine, expected,
      library ? "loaded" : "not loaded", (unsigned long)error);
  return machine == expected && library == NULL && error == ERROR_BAD_EXE_FORMAT
             ? 0
             : 1;
}
