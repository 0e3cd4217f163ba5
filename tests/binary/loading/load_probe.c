/* Loads and frees a DLL, as a host does, for the checks of what the DLL's
 * entry routine does. Built without a stack protector, so that the
 * program's own start-up adds nothing to a trace of the load.
 *
 *   load_probe DLL          one LoadLibrary and FreeLibrary; exits 0 if both
 *                           succeed
 *   load_probe DLL CYCLES   that many load and free cycles, timed; prints
 *                           the milliseconds per cycle
 *   load_probe DLL word RVA loads the DLL and prints, in hexadecimal, the
 *                           pointer-sized word at RVA (hexadecimal) in its
 *                           image */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

static int load_and_free(const char* path) {
  HMODULE library = LoadLibraryA(path);
  if (library == NULL) {
    fprintf(stderr, "%s: not loaded, error %lu\n", path,
            (unsigned long)GetLastError());
    return 0;
  }
  if (!FreeLibrary(library)) {
    fprintf(stderr, "%s: not freed, error %lu\n", path,
            (unsigned long)GetLastError());
    return 0;
  }
  return 1;
}

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4 || (argc == 4 && strcmp(argv[2], "word") != 0)) {
    fprintf(stderr, "usage: load_probe DLL [CYCLES | word RVA]\n");
    return 2;
  }
  if (argc == 2) return load_and_free(argv[1]) ? 0 : 1;
  if (argc == 4) {
    HMODULE library = LoadLibraryA(argv[1]);
    if (library == NULL) {
      fprintf(stderr, "%s: not loaded, error %lu\n", argv[1],
              (unsigned long)GetLastError());
      return 1;
    }
    uintptr_t word;
    memcpy(&word, (const char*)library + strtoul(argv[3], NULL, 16),
           sizeof word);
    printf("%llx\n", (unsigned long long)word);
    return FreeLibrary(library) ? 0 : 1;
  }

  long cycles = strtol(argv[2], NULL, 10);
  if (cycles <= 0) {
    fprintf(stderr, "CYCLES must be a positive number\n");
    return 2;
  }
  /* The first load reads the file; the cycles measure the loader's work. */
  if (!load_and_free(argv[1])) return 1;
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  for (long i = 0; i < cycles; ++i) {
    if (!load_and_free(argv[1])) return 1;
  }
  QueryPerformanceCounter(&end);
  double ms = (double)(end.QuadPart - start.QuadPart) * 1000.0 /
              (double)frequency.QuadPart;
  printf("%s: %.3f ms per load and free (%ld cycles)\n", argv[1],
         ms / (double)cycles, cycles);
  return 0;
}
