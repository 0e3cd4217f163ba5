/* A host built the way a Microsoft-toolchain program is: compiled for an
 * -msvc target, linked by lld-link against Numvale.lib, with no C runtime at
 * all (its own entry point; kernel32 for output and exit). It calls every
 * export once through the import table and compares the results with values
 * worked out by hand from the record formats and the header's examples.
 * Exits with the number of checks that failed. */
#include "numvale.h"

typedef void* Handle;
__declspec(dllimport) Handle __stdcall GetStdHandle(unsigned long which);
__declspec(dllimport) int __stdcall WriteFile(Handle file, const void* data,
                                              unsigned long size,
                                              unsigned long* written,
                                              void* overlapped);
__declspec(dllimport) void __stdcall ExitProcess(unsigned int code);

static unsigned int failures;

static unsigned long Length(const char* text) {
  unsigned long n = 0;
  while (text[n] != '\0') ++n;
  return n;
}

static void Print(const char* text) {
  unsigned long written;
  WriteFile(GetStdHandle((unsigned long)-11) /* STD_OUTPUT_HANDLE */, text,
            Length(text), &written, 0);
}

static int SameText(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) ++a, ++b;
  return *a == *b;
}

/* A record against its bytes written as hex pairs, byte 0 first. */
static int SameBytes(const uint8_t* bytes, const char* hex) {
  int i;
  for (i = 0; hex[2 * i] != '\0'; ++i) {
    const char high = hex[2 * i], low = hex[2 * i + 1];
    const int value = ((high <= '9' ? high - '0' : high - 'A' + 10) << 4) |
                      (low <= '9' ? low - '0' : low - 'A' + 10);
    if (bytes[i] != value) return 0;
  }
  return 1;
}

static void Check(int passed, const char* what) {
  if (!passed) {
    ++failures;
    Print("FAIL: ");
    Print(what);
    Print("\n");
  }
}

static const char* Text(const Decfloat34* value, char* text) {
  Decfloat34ToString(value, text);
  return text;
}

void __cdecl ConsumerStart(void) {
  Decfloat34 a, b, r;
  Decfloat16 one64 = {{0x01, 0, 0, 0, 0, 0, 0x38, 0x22}};
  Decfloat16 minus_7_5 = {{0x75, 0, 0, 0, 0, 0, 0x34, 0xA2}};
  Int128 x, y, remainder;
  char text[NUMVALE_DECIMAL_TEXT_SIZE];
  char digits[NUMVALE_INT128_TEXT_MAX + 1];
  char sum[NUMVALE_DECIMAL_TEXT_SIZE] = "1E+4";
  int32_t length;

  /* Pointer results come back whole (64 bits on x64). Zero with exponent 0
   * has the combination field and exponent of 1: biased exponent 6176. */
  Check(Decfloat34Zero(&r) == &r, "Decfloat34Zero returns its argument");
  Check(SameBytes(r.bytes, "00000000000000000000000000000822"),
        "zero's record");
  Check(Decfloat34FromUInt32(&r, 1) == &r,
        "Decfloat34FromUInt32 returns its argument");
  Check(SameBytes(r.bytes, "01000000000000000000000000000822"), "1's record");
  Decfloat34FromUInt32(&r, 4294967295u);
  Check(SameText(Text(&r, text), "4294967295"), "the whole 32-bit argument");

  /* 2.50: coefficient 250 (declet 0x150), biased exponent 6174 = 0x181E. */
  Check(Decfloat34FromString(&a, "2.50") == 0, "2.50 reads exactly");
  Check(SameBytes(a.bytes, "50010000000000000000000000800722"),
        "2.50's record");
  Decfloat34FromString(&b, "1.5");
  Check(Decfloat34Compare(&a, &b) == 1, "2.50 > 1.5");
  Check(Decfloat34Add(&a, &b) == 0, "Decfloat34Add returns 0");
  length = Decfloat34ToString(&a, text);
  Check(length == 4 && SameText(text, "4.00"), "2.50 + 1.5 = 4.00");
  Decfloat34FromUInt32(&a, 1);
  Decfloat34FromUInt32(&b, 3);
  Decfloat34Div(&a, &b);
  Check(SameText(Text(&a, text), "0.3333333333333333333333333333333333"),
        "1 / 3 to 34 digits");
  Check(Decfloat34FromString(&a, "1E+6145") == 0xA20, "overflow's status word");
  Check(SameText(Text(&a, text), "Infinity"), "overflow gives Infinity");

  Check(
      Decfloat16ToDecfloat34(&r, &one64) == 0 && SameText(Text(&r, text), "1"),
      "decimal64 1 widens to 1");
  Check(Decimal64Compare(&one64, &minus_7_5) == 1, "decimal64 1 > -7.5");
  Check(DecimalAdd("1E+4", sum) == sum, "DecimalAdd returns right");
  Check(SameText(sum, "20E+3"), "1E+4 + 1E+4 = 20E+3");
  Check(DecimalCompare("1.0", "1") == 0, "1.0 equals 1");

  /* The minimum: only the sign bit set. */
  Check(Int128FromString(&x, "-170141183460469231731687303715884105728") == 0,
        "the minimum reads");
  Check(SameBytes(x.bytes, "00000000000000000000000000000080"),
        "the minimum's record");
  length = Int128ToString(&x, digits);
  digits[length < 0 ? 0 : length] = '\0';
  Check(SameText(digits, "-170141183460469231731687303715884105728"),
        "the minimum writes back");
  Int128FromString(&y, "-1");
  Check(Int128Add(&y, &x) == 1, "minimum - 1 overflows");
  Check(Int128Compare(&x, &y) == 1, "the wrapped sum is the maximum");
  Int128FromString(&x, "7");
  Int128FromString(&y, "-2");
  Check(Int128Div(&x, &y, &remainder) == 0, "7 / -2 is defined");
  length = Int128ToString(&x, digits);
  digits[length] = '\0';
  Check(SameText(digits, "-3"), "7 / -2 truncates to -3");
  length = Int128ToString(&remainder, digits);
  digits[length] = '\0';
  Check(SameText(digits, "1"), "remainder 1");

  Print(failures == 0 ? "all checks passed\n" : "some checks failed\n");
  ExitProcess(failures);
}
