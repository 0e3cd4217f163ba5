/* numvale.h -- exact decimal and signed 128-bit integer arithmetic, C ABI.
 *
 * Every function is a plain C function (cdecl on 32-bit Windows), exported
 * under its undecorated name. None keeps state between calls, starts a
 * thread, takes a lock or tests a pointer: every address must designate a
 * record or buffer of the size given below, and every text input must be
 * NUL-terminated. Records are caller-owned byte arrays with no alignment
 * requirement. Each function reads all of its inputs before it writes any
 * output, so one record or buffer may stand for several arguments.
 *
 * Decimal side: IEEE 754-2008 decimal128 and decimal64, densely packed
 * decimal, computed by decNumber under a context built afresh on every call
 * (decimal128: 34 digits, exponents -6176 .. 6111; decimal64: 16 digits,
 * exponents -398 .. 369; both round-half-even, no traps, clamped). Conditions
 * show in the result (a NaN, an infinity, a rounded or subnormal value) and,
 * for Decfloat34FromString only, in the returned status word.
 *
 * Integer side: 128-bit two's complement, wrapping arithmetic, no heap
 * memory at all.
 */
#ifndef NUMVALE_H_
#define NUMVALE_H_

/* The library's version, MAJOR.MINOR.PATCH; the build takes its own version
 * (shared library name, package files, the DLL's version resource) from
 * these lines. */
#define NUMVALE_VERSION_MAJOR 1
#define NUMVALE_VERSION_MINOR 0
#define NUMVALE_VERSION_PATCH 0
#define NUMVALE_VERSION_STRING "1.0.0"

#include <stdint.h>

#if defined(_WIN32)
#define NUMVALE_CALL __cdecl
#define NUMVALE_API /* the export table comes from numvale.def */
#else
#define NUMVALE_CALL
#define NUMVALE_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* IEEE 754-2008 decimal128, DPD coefficient, stored as one little-endian
 * 128-bit integer: byte 0 is the least significant byte, bit 7 of byte 15
 * the sign. 1 is 01 00 .. 00 08 22; a quiet NaN is 00 .. 00 7C. */
typedef struct Decfloat34 {
  uint8_t bytes[16];
} Decfloat34;

/* IEEE 754-2008 decimal64, DPD coefficient, one little-endian 64-bit
 * integer. Only ever read by the library. 1 is 01 00 00 00 00 00 38 22. */
typedef struct Decfloat16 {
  uint8_t bytes[8];
} Decfloat16;
typedef Decfloat16 Decimal64;

/* Signed 128-bit integer in two's complement: four 32-bit little-endian
 * words, least significant first, so byte 0 is the least significant byte
 * and bit 7 of byte 15 the sign. Every bit pattern is a value. */
typedef struct Int128 {
  uint8_t bytes[16];
} Int128;

/* Buffer sizes: the longest decimal text is 42 characters (plus the NUL);
 * the longest integer text is 40 characters (no NUL is written). */
#define NUMVALE_DECIMAL_TEXT_SIZE 43
#define NUMVALE_INT128_TEXT_MAX 40

/* Status word bits returned by Decfloat34FromString (decNumber's extended
 * condition flags). No other bit is ever set. */
#define NUMVALE_CONVERSION_SYNTAX 0x00000001u
#define NUMVALE_DIVISION_BY_ZERO 0x00000002u
#define NUMVALE_DIVISION_IMPOSSIBLE 0x00000004u
#define NUMVALE_DIVISION_UNDEFINED 0x00000008u
#define NUMVALE_INSUFFICIENT_STORAGE 0x00000010u
#define NUMVALE_INEXACT 0x00000020u
#define NUMVALE_INVALID_CONTEXT 0x00000040u
#define NUMVALE_INVALID_OPERATION 0x00000080u
#define NUMVALE_OVERFLOW 0x00000200u
#define NUMVALE_CLAMPED 0x00000400u
#define NUMVALE_ROUNDED 0x00000800u
#define NUMVALE_SUBNORMAL 0x00001000u
#define NUMVALE_UNDERFLOW 0x00002000u

/* ---- Decfloat34 conversions ------------------------------------------ */

/* Writes positive zero with exponent 0 into *result. Returns result. */
NUMVALE_API Decfloat34 *NUMVALE_CALL Decfloat34Zero(Decfloat34 *result);

/* Writes the integer value (exponent 0), always exact. Returns result. */
NUMVALE_API Decfloat34 *NUMVALE_CALL Decfloat34FromUInt32(Decfloat34 *result,
                                                        uint32_t value);

/* Reads decimal text (sign, digits with at most one '.', optional exponent;
 * Inf/Infinity; [s]NaN with payload; no white space) into *result, rounding
 * half-even to 34 digits. Always writes the record: text that breaks the
 * syntax gives a positive quiet NaN. A text of any length reads as its exact
 * value so rounded, without heap memory. Returns the status word: 0 when the
 * text was converted exactly, else an OR of the NUMVALE_* bits above.
 * Example: "1E+6145" writes Infinity and returns 0x00000A20. */
NUMVALE_API uint32_t NUMVALE_CALL Decfloat34FromString(Decfloat34 *result,
                                                       const char *text);

/* Writes the scientific form of *value and a NUL into text, which must hold
 * NUMVALE_DECIMAL_TEXT_SIZE (43) bytes. Returns the length, 1 .. 42. */
NUMVALE_API int32_t NUMVALE_CALL Decfloat34ToString(const Decfloat34 *value,
                                                    char *text);

/* Widens a decimal64 into *result, exactly; non-canonical input comes out
 * canonical, a signalling NaN stays signalling. Returns 0. */
NUMVALE_API int32_t NUMVALE_CALL
Decfloat16ToDecfloat34(Decfloat34 *result, const Decfloat16 *value);

/* ---- Decfloat34 arithmetic and comparison ---------------------------- */

/* *a := *a + *b, rounded half-even to 34 digits; *b is never written.
 * Conditions show only in the result. Returns 0. */
NUMVALE_API int32_t NUMVALE_CALL Decfloat34Add(Decfloat34 *a,
                                               const Decfloat34 *b);

/* *a := *a / *b, the exact quotient at the ideal exponent or 34 rounded
 * digits; *b is never written. Returns 0. */
NUMVALE_API int32_t NUMVALE_CALL Decfloat34Div(Decfloat34 *a,
                                               const Decfloat34 *b);

/* Numeric order: -1 when *a < *b, 1 when *a > *b, 0 when they are equal or
 * either is a NaN. */
NUMVALE_API int32_t NUMVALE_CALL Decfloat34Compare(const Decfloat34 *a,
                                                   const Decfloat34 *b);

/* ---- Decimal text arithmetic and Decimal64 comparison ---------------- */

/* Reads both texts as Decfloat34FromString does (invalid text is a quiet
 * NaN), adds them, and writes the sum in engineering form with its NUL from
 * the start of right, which must hold 43 bytes whatever it holds on entry.
 * Returns right. Example: "1E+4" + "1E+4" writes "20E+3". */
NUMVALE_API char *NUMVALE_CALL DecimalAdd(const char *left, char *right);

/* Compares two decimal texts read as Decfloat34FromString does: -1, 0 or 1,
 * and 0 when either is a NaN or is not valid decimal text. */
NUMVALE_API int32_t NUMVALE_CALL DecimalCompare(const char *left,
                                                const char *right);

/* Compares two decimal64 records by value: -1, 0 or 1, 0 for any NaN. */
NUMVALE_API int32_t NUMVALE_CALL Decimal64Compare(const Decimal64 *left,
                                                  const Decimal64 *right);

/* ---- Int128 ---------------------------------------------------------- */

/* Reads integer text: white space (space, tab, CR, LF), an optional sign,
 * white space again, then the longest run of decimal digits; whatever
 * follows is ignored. Always writes *result. Returns 0 when the text held
 * digits and its value fits the range, else 1; the record then holds 0 for
 * text without digits, or the wrapped value for text out of range (the low
 * 128 bits of the digits, up to the first digit at which the number reaches
 * 2^128, no sign applied). */
NUMVALE_API int32_t NUMVALE_CALL Int128FromString(Int128 *result,
                                                  const char *text);

/* Writes the decimal text of *value ('-' and digits, no terminator) from
 * the start of text, which must hold NUMVALE_INT128_TEXT_MAX (40) bytes;
 * bytes from the returned offset on are left as they were. Returns the
 * number of characters written, 1 .. 40. Takes no heap memory. */
NUMVALE_API int32_t NUMVALE_CALL Int128ToString(const Int128 *value,
                                                char *text);

/* *b := *a + *b, wrapped to 128 bits; *a is never written. Returns 1 on
 * signed overflow, else 0. */
NUMVALE_API int32_t NUMVALE_CALL Int128Add(const Int128 *a, Int128 *b);

/* Truncating division: *dividend := quotient, then *remainder := the
 * remainder (zero or of the dividend's sign). Returns 1 for a zero divisor
 * (both the dividend and the remainder record are left as they were) and 1 for
 * the minimum value divided by -1 (quotient stored as the minimum value,
 * remainder 0), else 0. *divisor is never written. */
NUMVALE_API int32_t NUMVALE_CALL Int128Div(Int128 *dividend,
                                           const Int128 *divisor,
                                           Int128 *remainder);

/* Signed order: -1, 0 or 1. */
NUMVALE_API int32_t NUMVALE_CALL Int128Compare(const Int128 *a,
                                               const Int128 *b);

#ifdef __cplusplus
}
#endif

#endif /* NUMVALE_H_ */
