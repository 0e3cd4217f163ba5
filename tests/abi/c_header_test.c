/* The public header is C: this program includes it as C99 and runs the
 * library's typical computation through it. */
#include <stdio.h>
#include <string.h>

#include "numvale.h"

int main(void) {
  Decfloat34 a, b;
  char text[NUMVALE_DECIMAL_TEXT_SIZE];
  if (Decfloat34FromString(&a, "2.50") != 0) return 1;
  if (Decfloat34FromString(&b, "1.5") != 0) return 1;
  if (Decfloat34Add(&a, &b) != 0) return 1;
  if (Decfloat34ToString(&a, text) != 4 || strcmp(text, "4.00") != 0) return 1;
  puts(text);
  return 0;
}
