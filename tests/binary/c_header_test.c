/* The public header is C: this program includes it as C99, checks the
 * records' sizes and alignment that every host is compiled with, and runs
 * the library's typical computation through it. */
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "numvale.h"

/* Each record is its bytes and nothing else, aligned to 1, so that a host
 * may keep it anywhere, in a packed structure too. */
struct AfterChar34 {
  char c;
  Decfloat34 r;
};
struct AfterChar16 {
  char c;
  Decfloat16 r;
};
struct AfterCharInt {
  char c;
  Int128 r;
};

int main(void) {
  if (sizeof(Decfloat34) != 16 || offsetof(struct AfterChar34, r) != 1)
    return 2;
  if (sizeof(Decfloat16) != 8 || offsetof(struct AfterChar16, r) != 1) return 2;
  if (sizeof(Decimal64) != 8) return 2;
  if (sizeof(Int128) != 16 || offsetof(struct AfterCharInt, r) != 1) return 2;

  Decfloat34 a, b;
  char text[NUMVALE_DECIMAL_TEXT_SIZE];
  if (Decfloat34FromString(&a, "2.50") != 0) return 1;
  if (Decfloat34FromString(&b, "1.5") != 0) return 1;
  if (Decfloat34Add(&a, &b) != 0) return 1;
  if (Decfloat34ToString(&a, text) != 4 || strcmp(text, "4.00") != 0) return 1;
  puts(text);
  return 0;
}
