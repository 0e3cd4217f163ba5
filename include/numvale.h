/* numvale.h -- decimal floating-point and signed 128-bit integer arithmetic,
 * C ABI.
 *
 * Sixteen plain C functions (cdecl on 32-bit Windows), exported under their
 * undecorated names, over records and texts that the caller owns. The
 * rules that hold for all of them:
 *
 *   - No pointer is tested. Every address must designate a record or buffer
 *     of the size given below, and every text input must be NUL-terminated;
 *     a null pointer or a short buffer is undefined behaviour.
 *   - Records are byte arrays with no alignment requirement.
 *   - Each function reads all of its inputs before it writes any output, so
 *     one record or buffer may be passed for several arguments.
 *   - A function writes its output and nothing else, keeps no address and no
 *     state after it returns, starts no thread, takes no lock, raises no
 *     signal and lets no exception out.
 *   - Each decimal function computes what decNumber computes under one
 *     fixed context, the same on every call: decimal128 (34 digits,
 *     exponents -6176 .. 6111, so adjusted exponents -6143 .. 6144) or, for
 *     Decimal64Compare, decimal64 (16 digits, exponents -398 .. 369,
 *     adjusted -383 .. 384); both round half-even, trap nothing and clamp
 *     (decNumber's clamp 1). Nothing carries over from one call to the
 *     next. Conditions show in the result (a NaN, an infinity, a rounded or
 *     subnormal value) and, for Decfloat34FromString only, in the returned
 *     status word.
 *   - The integer functions do 128-bit two's-complement arithmetic.
 *   - No function takes heap memory.
 *   - No function needs more than 4 KiB of stack, whatever its inputs, so
 *     any may run on a small thread stack (docs/threads-and-memory.md#stack).
 *
 * docs/formats.md gives the records bit by bit and the text syntax;
 * docs/semantics.md the rules of the results and the reasons for them;
 * docs/threads-and-memory.md threads, heap use and the DLL's entry routine.
 * Those pages are installed in share/doc/numvale/docs/ (the Debian package
 * libnumvale-dev: /usr/share/doc/libnumvale-dev/docs/).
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

/* On Windows the export table comes from numvale.def. A host built with
 * Microsoft's toolchain (cl, clang-cl) that links Numvale.lib sees the
 * functions declared __declspec(dllimport), so that its calls go through the
 * import table directly. A host that loads the DLL by name and declares
 * functions of these names itself defines NUMVALE_NO_DLLIMPORT before it
 * includes this header. (cdecl means nothing on x64: there is one
 * convention there.) */
#if defined(_WIN32)
#define NUMVALE_CALL __cdecl
#if defined(_MSC_VER) && !defined(NUMVALE_NO_DLLIMPORT)
#define NUMVALE_API __declspec(dllimport)
#else
#define NUMVALE_API
#endif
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

/* Buffer sizes: the longest decimal text and its NUL
 * (docs/formats.md#what-is-written); the longest integer text, which is
 * written without a NUL. */
#define NUMVALE_DECIMAL_TEXT_SIZE 43
#define NUMVALE_INT128_TEXT_MAX 40

/* Status word bits returned by Decfloat34FromString (decNumber's extended
 * condition flags). No other bit is ever set, and a conversion sets only
 * some of these (docs/semantics.md#the-status-word-of-decfloat34fromstring). */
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

/* Decfloat34Zero(result)
 *   result: written, positive zero with exponent 0 (text "0").
 * Returns result. */
NUMVALE_API Decfloat34* NUMVALE_CALL Decfloat34Zero(Decfloat34* result);

/* Decfloat34FromUInt32(result, value)
 *   result: written, value exactly, with exponent 0.
 *   value:  any unsigned 32-bit integer.
 * Returns result. */
NUMVALE_API Decfloat34* NUMVALE_CALL Decfloat34FromUInt32(Decfloat34* result,
                                                          uint32_t value);

/* Decfloat34FromString(result, text)
 *   result: written in every case: the value of text, rounded half-even to
 *           34 digits and brought into range (an infinity on overflow, a
 *           subnormal value or zero on underflow); a positive quiet NaN
 *           without payload for text that is not decimal text.
 *   text:   decimal text: sign, digits with at most one '.', optional
 *           exponent; Inf, Infinity; NaN, sNaN with a payload; any case; no
 *           white space (docs/formats.md#decimal-text). A text of any
 *           length reads as its exact value, so rounded, without heap
 *           memory.
 * Returns the status word, an OR of the NUMVALE_* bits above (0 for most
 * texts). The value written is the text's own unless NUMVALE_INEXACT (it
 * was rounded, or overflowed to an infinity) or NUMVALE_CONVERSION_SYNTAX
 * (a NaN) is set: Clamped, Rounded or Subnormal alone keep it, so "1E-6176"
 * gives 1E-6176 and 0x00001000 (Subnormal).
 * Example: "2.50" gives 2.50 (coefficient 250, exponent -2) and 0;
 *          "1E+6145" gives Infinity and 0x00000A20 (Inexact, Overflow,
 *          Rounded); "abc" gives NaN and 0x00000001. */
NUMVALE_API uint32_t NUMVALE_CALL Decfloat34FromString(Decfloat34* result,
                                                       const char* text);

/* Decfloat34ToString(value, text)
 *   value: read, any bit pattern.
 *   text:  written, NUMVALE_DECIMAL_TEXT_SIZE bytes: the scientific form
 *          of value and a NUL (docs/formats.md#what-is-written); bytes
 *          after the NUL may change.
 * Returns the length of the text, 1 .. NUMVALE_DECIMAL_TEXT_SIZE - 1.
 * Example: 4.00 gives "4.00" and 4; -Infinity gives "-Infinity" and 9. */
NUMVALE_API int32_t NUMVALE_CALL Decfloat34ToString(const Decfloat34* value,
                                                    char* text);

/* Decfloat16ToDecfloat34(result, value)
 *   result: written, value exactly: sign, coefficient and exponent; an
 *           infinity; a NaN of the same kind (a signalling NaN stays
 *           signalling), sign and payload. Always canonical.
 *   value:  read, a decimal64, any bit pattern.
 * Returns 0.
 * Example: 75 00 00 00 00 00 34 A2 (-7.5) gives -7.5. */
NUMVALE_API int32_t NUMVALE_CALL
Decfloat16ToDecfloat34(Decfloat34* result, const Decfloat16* value);

/* ---- Decfloat34 arithmetic and comparison ---------------------------- */

/* Decfloat34Add(a, b)
 *   a: read, then written: the left operand, then a + b.
 *   b: read, the right operand; never written.
 * A sum that fits 34 digits takes the smaller exponent of the two; a longer
 * one is rounded half-even to 34 digits (docs/semantics.md#sums).
 * Returns 0.
 * Example: 2.50 + 1.5 gives 4.00; 1.0 + 1.00 gives 2.00. */
NUMVALE_API int32_t NUMVALE_CALL Decfloat34Add(Decfloat34* a,
                                               const Decfloat34* b);

/* Decfloat34Div(a, b)
 *   a: read, then written: the dividend, then a / b.
 *   b: read, the divisor; never written.
 * An exact quotient takes, of the exponents that can hold it in 34 digits,
 * the one closest to the ideal exponent (the dividend's exponent minus the
 * divisor's); an inexact one is rounded half-even to 34 digits. A nonzero
 * value divided by zero is an infinity; 0 / 0 is a quiet NaN
 * (docs/semantics.md#quotients). Returns 0.
 * Example: 1 / 4 gives 0.25 (exponent -2; the ideal is 0); 2.400 / 2 gives
 *          1.200; 1000 / 100 gives 10; 1 / 3 gives 0.333...3 (34 digits). */
NUMVALE_API int32_t NUMVALE_CALL Decfloat34Div(Decfloat34* a,
                                               const Decfloat34* b);

/* Decfloat34Compare(a, b)
 *   a, b: read, never written.
 * Returns -1 when a < b, 1 when a > b, and 0 when they are equal or either
 * is a NaN (docs/semantics.md#comparisons). The order is numeric: 1.0
 * equals 1.00 and -0 equals 0. */
NUMVALE_API int32_t NUMVALE_CALL Decfloat34Compare(const Decfloat34* a,
                                                   const Decfloat34* b);

/* ---- Decimal text arithmetic and Decimal64 comparison ---------------- */

/* DecimalAdd(left, right)
 *   left:  read, decimal text; never written.
 *   right: read, then written: decimal text, then the sum in engineering
 *          form with its NUL (docs/formats.md#what-is-written). It must hold
 *          NUMVALE_DECIMAL_TEXT_SIZE bytes whatever the length of the text
 *          it holds on entry.
 * Each text is read as Decfloat34FromString reads it (rounded to 34 digits;
 * invalid text is a quiet NaN), then the two are added as Decfloat34Add
 * adds. No status is returned. Returns right.
 * Example: "1E+4" + "1E+4" writes "20E+3"; "abc" + "1" writes "NaN". */
NUMVALE_API char* NUMVALE_CALL DecimalAdd(const char* left, char* right);

/* DecimalCompare(left, right)
 *   left, right: read, decimal text, each read as Decfloat34FromString
 *                reads it; never written.
 * Returns -1, 0 or 1 as Decfloat34Compare does; a text that is not valid
 * decimal text reads as a NaN.
 * Example: "1.0" and "1" give 0; "1" and "2" give -1; "abc" and "5" give 0. */
NUMVALE_API int32_t NUMVALE_CALL DecimalCompare(const char* left,
                                                const char* right);

/* Decimal64Compare(left, right)
 *   left, right: read, decimal64 records; never written.
 * Returns -1, 0 or 1 as Decfloat34Compare does, under the decimal64
 * context. */
NUMVALE_API int32_t NUMVALE_CALL Decimal64Compare(const Decimal64* left,
                                                  const Decimal64* right);

/* ---- Int128 ---------------------------------------------------------- */

/* Int128FromString(result, text)
 *   result: written in every case.
 *   text:   read from the left: white space (space, tab, CR, LF), an
 *           optional sign, white space again, then the longest run of
 *           decimal digits; whatever follows is ignored
 *           (docs/formats.md#integer-text).
 * Returns 0 when the text held digits and its value lies in -2^127 ..
 * 2^127 - 1. Otherwise returns 1 and writes 0 (no digits) or a wrapped
 * value (out of range); docs/semantics.md#int128fromstring gives the rule
 * and the reason.
 * Example: "-42" gives -42 and 0; "42abc" gives 42 and 0; "abc" gives 0
 *          and 1. */
NUMVALE_API int32_t NUMVALE_CALL Int128FromString(Int128* result,
                                                  const char* text);

/* Int128ToString(value, text)
 *   value: read.
 *   text:  written from text[0]: '-' for a negative value, then the digits,
 *          no NUL; it must hold NUMVALE_INT128_TEXT_MAX (40) bytes. Bytes
 *          from the returned offset on are left as they were.
 * Returns the number of characters written, 1 .. 40. Takes no heap memory
 * (docs/semantics.md#int128tostring).
 * Example: -1 gives "-1" and 2. A host that wants a C string gives one byte
 *          more: char s[NUMVALE_INT128_TEXT_MAX + 1];
 *                s[Int128ToString(&v, s)] = '\0'; */
NUMVALE_API int32_t NUMVALE_CALL Int128ToString(const Int128* value,
                                                char* text);

/* Int128Add(a, b)
 *   a: read, the first addend; never written.
 *   b: read, then written: the second addend, then a + b wrapped to 128
 *      bits. Note that the sum goes into the second record.
 * Returns 1 on signed overflow (the wrapped sum is stored all the same),
 * else 0. */
NUMVALE_API int32_t NUMVALE_CALL Int128Add(const Int128* a, Int128* b);

/* Int128Div(dividend, divisor, remainder)
 *   dividend:  read, then written: the quotient, truncated toward zero.
 *   divisor:   read; never written.
 *   remainder: written after the quotient: dividend - quotient * divisor,
 *              zero or of the dividend's sign. When it is the dividend's
 *              record, that record ends holding the remainder.
 * Returns 0, or 1 in two cases (docs/semantics.md#int128div): a zero
 * divisor, when nothing is written; the minimum divided by -1, when the
 * quotient stored is the minimum and the remainder 0.
 * Example: -7 / 2 gives -3 remainder -1; 7 / -2 gives -3 remainder 1. */
NUMVALE_API int32_t NUMVALE_CALL Int128Div(Int128* dividend,
                                           const Int128* divisor,
                                           Int128* remainder);

/* Int128Compare(a, b)
 *   a, b: read, never written.
 * Returns -1, 0 or 1 in signed order: -1 (every bit set) is below 0. */
NUMVALE_API int32_t NUMVALE_CALL Int128Compare(const Int128* a,
                                               const Int128* b);

#ifdef __cplusplus
}
#endif

#endif /* NUMVALE_H_ */
