/* The host's floating-point state and the library: whatever the x87 control
 * word (precision and rounding) and the SSE control register of the calling
 * thread, every export gives the same records, texts and return values as
 * under the processor's defaults, and leaves both registers as it found
 * them. (That loading the DLL runs no floating-point instruction, such as the
 * runtime's reset of the x87 unit in its thread-attach callback, the
 * inspection of the binary checks.) The DLL is loaded at run time (argv[1]),
 * its exports looked up by name as a host does. */
#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "export_list.h"
#include "numvale.h"

static unsigned short x87_control(void) {
  unsigned short word;
  __asm__ volatile("fnstcw %0" : "=m"(word));
  return word;
}

static void set_x87_control(unsigned short word) {
  __asm__ volatile("fldcw %0" : : "m"(word));
}

static unsigned sse_control(void) {
  unsigned word;
  __asm__ volatile("stmxcsr %0" : "=m"(word));
  return word;
}

static void set_sse_control(unsigned word) {
  __asm__ volatile("ldmxcsr %0" : : "m"(word));
}

/* The exports, looked up by name as a host does. */
#define DECLARE(name) static __typeof__(&name) p##name;
NUMVALE_EXPORTS(DECLARE)

/* Everything the exports give for a set of 34-digit (and 39-digit integer)
 * operands, appended to a transcript. */
typedef struct {
  unsigned char bytes[16384];
  size_t size;
} Transcript;

static void put(Transcript* t, const void* data, size_t size) {
  if (t->size + size > sizeof t->bytes) {
    puts("transcript full");
    ExitProcess(2);
  }
  memcpy(t->bytes + t->size, data, size);
  t->size += size;
}

static void put_int(Transcript* t, int32_t value) {
  put(t, &value, sizeof value);
}

static const char* const kDecimals[] = {
    "1234567890123456789012345678901234",
    "9999999999999999999999999999999999",
    "-8765432109876543210987654321098765E-40",
    "3.141592653589793238462643383279503",
    "2.718281828459045235360287471352662E+6000",
    "1E-6170",
    "-0.0000000000000000000000000000000001",
    "12345678901234567890123456789012345678901234567890",
};
#define DECIMAL_COUNT (sizeof kDecimals / sizeof kDecimals[0])

static const char* const kIntegers[] = {
    "170141183460469231731687303715884105727",
    "-170141183460469231731687303715884105728",
    "-98765432109876543210987654321",
    "1000000000000000000007",
};
#define INTEGER_COUNT (sizeof kIntegers / sizeof kIntegers[0])

static void run_exports(Transcript* t) {
  Decfloat34 values[DECIMAL_COUNT], record;
  char text[NUMVALE_DECIMAL_TEXT_SIZE];
  for (size_t i = 0; i < DECIMAL_COUNT; ++i) {
    put_int(t, (int32_t)pDecfloat34FromString(&values[i], kDecimals[i]));
    put(t, &values[i], sizeof values[i]);
    memset(text, 0, sizeof text);
    put_int(t, pDecfloat34ToString(&values[i], text));
    put(t, text, sizeof text);
  }
  pDecfloat34Zero(&record);
  put(t, &record, sizeof record);
  pDecfloat34FromUInt32(&record, 4294967295u);
  put(t, &record, sizeof record);
  for (size_t i = 0; i < DECIMAL_COUNT; ++i) {
    for (size_t j = 0; j < DECIMAL_COUNT; ++j) {
      record = values[i];
      pDecfloat34Add(&record, &values[j]);
      put(t, &record, sizeof record);
      record = values[i];
      pDecfloat34Div(&record, &values[j]);
      put(t, &record, sizeof record);
      put_int(t, pDecfloat34Compare(&values[i], &values[j]));
      char sum[NUMVALE_DECIMAL_TEXT_SIZE + 64];
      memset(sum, 0, sizeof sum);
      strcpy(sum, kDecimals[j]);
      pDecimalAdd(kDecimals[i], sum);
      put(t, sum, sizeof sum);
      put_int(t, pDecimalCompare(kDecimals[i], kDecimals[j]));
    }
  }
  /* decimal64 records: the low and high halves of the decimal128 records,
   * arbitrary bit patterns, each a value. */
  for (size_t i = 0; i < DECIMAL_COUNT; ++i) {
    Decfloat16 narrow, other;
    memcpy(&narrow, (const unsigned char*)&values[i] + 8, sizeof narrow);
    memcpy(&other, &values[(i + 1) % DECIMAL_COUNT], sizeof other);
    pDecfloat16ToDecfloat34(&record, &narrow);
    put(t, &record, sizeof record);
    put_int(t, pDecimal64Compare(&narrow, &other));
  }
  Int128 integers[INTEGER_COUNT];
  for (size_t i = 0; i < INTEGER_COUNT; ++i) {
    put_int(t, pInt128FromString(&integers[i], kIntegers[i]));
    char digits[NUMVALE_INT128_TEXT_MAX + 1];
    memset(digits, 0, sizeof digits);
    put_int(t, pInt128ToString(&integers[i], digits));
    put(t, digits, sizeof digits);
  }
  for (size_t i = 0; i < INTEGER_COUNT; ++i) {
    for (size_t j = 0; j < INTEGER_COUNT; ++j) {
      Int128 sum = integers[j], quotient = integers[i], remainder;
      put_int(t, pInt128Add(&integers[i], &sum));
      put(t, &sum, sizeof sum);
      put_int(t, pInt128Div(&quotient, &integers[j], &remainder));
      put(t, &quotient, sizeof quotient);
      put(t, &remainder, sizeof remainder);
      put_int(t, pInt128Compare(&integers[i], &integers[j]));
    }
  }
}

static Transcript reference, trial;

int main(int argc, char** argv) {
  if (argc != 2) {
    puts("usage: floating_state_test LIBRARY");
    return 2;
  }
  int faults = 0;
  HMODULE library = LoadLibraryA(argv[1]);
  if (library == NULL) {
    printf("cannot load %s: error %lu\n", argv[1], GetLastError());
    return 2;
  }
#define LOOK_UP(name)                                                          \
  p##name = (__typeof__(&name))(void (*)(void))GetProcAddress(library, #name); \
  if (p##name == NULL) {                                                       \
    puts("no export " #name);                                                  \
    return 2;                                                                  \
  }
  NUMVALE_EXPORTS(LOOK_UP)

  const unsigned short default_x87 = x87_control();
  const unsigned default_sse = sse_control();
  run_exports(&reference);
  /* Precision control (bits 8-9) 24, 53 and 64 bits; rounding control (bits
   * 10-11) nearest, down, up, toward zero. The SSE register likewise: its
   * rounding control (bits 13-14), flush-to-zero (15), denormals-are-zero (6).
   */
  static const unsigned short kPrecision[] = {0x000, 0x200, 0x300};
  static const unsigned kSseModes[] = {0x0000, 0x2000, 0x4000, 0x6000, 0x8040};
  for (unsigned p = 0; p < 3; ++p) {
    for (unsigned r = 0; r < 4; ++r) {
      const unsigned short x87 =
          (unsigned short)((default_x87 & ~0x0F00u) | kPrecision[p] | r << 10);
      const unsigned sse =
          (default_sse & ~0xE040u) | kSseModes[(p * 4 + r) % 5];
      set_x87_control(x87);
      set_sse_control(sse);
      trial.size = 0;
      run_exports(&trial);
      const unsigned short left_x87 = x87_control();
      const unsigned left_sse = sse_control();
      set_x87_control(default_x87);
      set_sse_control(default_sse);
      if (trial.size != reference.size ||
          memcmp(trial.bytes, reference.bytes, reference.size) != 0) {
        printf(
            "x87 control word %#06x, MXCSR %#06x: results differ from those "
            "under the defaults\n",
            x87, sse);
        ++faults;
      }
      if (left_x87 != x87 || left_sse != sse) {
        printf(
            "the exports left x87 control word %#06x and MXCSR %#06x, "
            "given %#06x and %#06x\n",
            left_x87, left_sse, x87, sse);
        ++faults;
      }
    }
  }
  printf("%u bytes of results compared under 12 floating-point states\n",
         (unsigned)reference.size);
  return faults == 0 ? 0 : 1;
}
