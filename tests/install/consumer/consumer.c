/* A host program of the installed library: the library's typical
 * computation through its records, with the version of the header it was
 * compiled against. */
#include <numvale.h>
#include <stdio.h>

int main(void) {
  Decfloat34 a, b;
  char text[NUMVALE_DECIMAL_TEXT_SIZE];
  Decfloat34FromString(&a, "2.50");
  Decfloat34FromString(&b, "1.5");
  Decfloat34Add(&a, &b);
  Decfloat34ToString(&a, text);
  printf("Numvale %s: 2.50 + 1.5 = %s\n", NUMVALE_VERSION_STRING, text);
  return 0;
}
