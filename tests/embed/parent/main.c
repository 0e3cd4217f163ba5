/*
 * Adds 2.50 and 1.5 through Numvale and prints the sum beside a greeting from the parent's
 * library.
 */
#include <stdio.h>

#include "numvale.h"

const char* parent_greeting(void);

int main(void) {
  Decfloat34 a, b;
  char text[NUMVALE_DECIMAL_TEXT_SIZE];
  Decfloat34FromString(&a, "2.50");
  Decfloat34FromString(&b, "1.5");
  Decfloat34Add(&a, &b);
  Decfloat34ToString(&a, text);
  printf("%s: 2.50 + 1.5 = %s\n", parent_greeting(), text);
  return 0;
}
