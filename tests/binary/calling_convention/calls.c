/* Every export called through numvale.h from code that assumes the other
 * convention: built with -mrtd, so that a function declared without one is
 * callee-pops (stdcall), and the header's own __cdecl must win. Built too
 * with -maccumulate-outgoing-args, so that the stack pointer stays put
 * between calls: after each call it must be where it was before. Were the
 * DLL's exports callee-pops, or the header's declarations so, it moves by
 * the size of the arguments. A control call of a callee-pops function
 * through a caller-pops pointer shows the check sees the difference.
 * 32-bit Windows only (x64 has one convention). */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "numvale.h"

static inline __attribute__((always_inline)) uintptr_t stack_pointer(void) {
  uintptr_t sp;
  __asm__ volatile("mov %%esp, %0" : "=r"(sp) : : "memory");
  return sp;
}

static int faults;

static void check(int ok, const char* call, uintptr_t base, uintptr_t after) {
  if (after != base) {
    printf("%s: the stack pointer moved by %ld bytes\n", call,
           (long)((intptr_t)after - (intptr_t)base));
    ++faults;
  } else if (!ok) {
    printf("%s: wrong result\n", call);
    ++faults;
  }
}

/* The stack pointer after the call is compared with the one before. */
#define CHECKED(ok_expression)                        \
  do {                                                \
    uintptr_t base = stack_pointer();                 \
    int ok = (ok_expression);                         \
    check(ok, #ok_expression, base, stack_pointer()); \
  } while (0)

static __attribute__((noinline, stdcall)) int32_t pops_its_arguments(
    int32_t a, int32_t b) {
  return a + b;
}

int main(void) {
  /* The control: a callee-pops function called as a caller-pops one. */
  typedef int32_t __attribute__((cdecl)) (*CallerPops)(int32_t, int32_t);
  /* Through a volatile, so that the compiler cannot see what it calls. */
  CallerPops volatile wrong = (CallerPops)(void (*)(void))pops_its_arguments;
  uintptr_t before_control = stack_pointer();
  int32_t sum = wrong(2, 3);
  uintptr_t after_control = stack_pointer();
  if (sum != 5 || after_control == before_control) {
    printf("control: a callee-pops call went unnoticed (moved %ld bytes)\n",
           (long)((intptr_t)after_control - (intptr_t)before_control));
    return 1;
  }

  Decfloat34 a, b;
  char text[NUMVALE_DECIMAL_TEXT_SIZE];
  /* 1 and -7.5 as the header gives them. */
  static const uint8_t one[16] = {1, 0, 0, 0, 0, 0, 0,    0,
                                  0, 0, 0, 0, 0, 0, 0x08, 0x22};
  static const Decfloat16 minus_seven_and_a_half = {
      {0x75, 0, 0, 0, 0, 0, 0x34, 0xA2}};
  static const Decimal64 one_64 = {{1, 0, 0, 0, 0, 0, 0x38, 0x22}};

  CHECKED(Decfloat34Zero(&a) == &a);
  CHECKED(Decfloat34FromUInt32(&a, 1) == &a && memcmp(a.bytes, one, 16) == 0);
  CHECKED(Decfloat34FromString(&a, "2.50") == 0);
  CHECKED(Decfloat34FromString(&b, "1.5") == 0);
  CHECKED(Decfloat34Add(&a, &b) == 0);
  CHECKED(Decfloat34ToString(&a, text) == 4 && strcmp(text, "4.00") == 0);
  CHECKED(Decfloat34Div(&a, &b) == 0);
  CHECKED(Decfloat34Compare(&a, &b) == 1);
  CHECKED(Decfloat16ToDecfloat34(&b, &minus_seven_and_a_half) == 0);
  CHECKED(Decfloat34ToString(&b, text) == 4 && strcmp(text, "-7.5") == 0);
  strcpy(text, "1E+4");
  CHECKED(DecimalAdd("1E+4", text) == text && strcmp(text, "20E+3") == 0);
  CHECKED(DecimalCompare("1", "2") == -1);
  CHECKED(Decimal64Compare(&one_64, &one_64) == 0);

  Int128 x, y, r;
  char digits[NUMVALE_INT128_TEXT_MAX];
  CHECKED(Int128FromString(&x, "-7") == 0);
  CHECKED(Int128FromString(&y, "2") == 0);
  CHECKED(Int128Div(&x, &y, &r) == 0);
  CHECKED(Int128ToString(&x, digits) == 2 && memcmp(digits, "-3", 2) == 0);
  CHECKED(Int128Add(&x, &r) == 0);
  CHECKED(Int128ToString(&r, digits) == 2 && memcmp(digits, "-4", 2) == 0);
  CHECKED(Int128Compare(&r, &y) == -1);

  if (faults) return 1;
  puts("every export is caller-pops (cdecl), as numvale.h declares");
  return 0;
}
