// Empty functions with the shapes of the library's exports, exported from a
// shared library of their own: what a host pays for the call alone.
#ifndef NUMVALE_BENCH_NULL_EXPORTS_H_
#define NUMVALE_BENCH_NULL_EXPORTS_H_

#include "exports.h"
#include "numvale.h"

extern "C" {

// The definitions carry no NUMVALE_BENCH_API of their own and take it from these declarations, so
// a function defined without one here would lack it.
NUMVALE_BENCH_API Decfloat34* NullRecordOut(Decfloat34* result);
NUMVALE_BENCH_API Decfloat34* NullRecordFromUInt32(Decfloat34* result,
                                                   uint32_t value);
// The 0 comes back whatever the text says, and result stays unwritten: a caller that reads the
// record must have filled it first.
NUMVALE_BENCH_API uint32_t NullRecordFromText(Decfloat34* result,
                                              const char* text);
// Neither characters nor a NUL are written, so text is no string afterwards unless it was one
// before.
NUMVALE_BENCH_API int32_t NullRecordToText(const Decfloat34* value, char* text);
NUMVALE_BENCH_API int32_t NullRecordFromRecord(Decfloat34* result,
                                               const Decfloat16* value);
NUMVALE_BENCH_API int32_t NullRecordUpdate(Decfloat34* a, const Decfloat34* b);
NUMVALE_BENCH_API int32_t NullRecordCompare(const Decfloat34* a,
                                            const Decfloat34* b);
NUMVALE_BENCH_API char* NullTextUpdate(const char* left, char* right);
NUMVALE_BENCH_API int32_t NullTextCompare(const char* left, const char* right);
NUMVALE_BENCH_API int32_t NullRecord64Compare(const Decimal64* a,
                                              const Decimal64* b);
NUMVALE_BENCH_API int32_t NullIntegerFromText(Int128* result, const char* text);
NUMVALE_BENCH_API int32_t NullIntegerToText(const Int128* value, char* text);
NUMVALE_BENCH_API int32_t NullIntegerUpdate(const Int128* a, Int128* b);
// A zero divisor is no special case here, and dividend and remainder both stay as they were.
NUMVALE_BENCH_API int32_t NullIntegerDivide(Int128* dividend,
                                            const Int128* divisor,
                                            Int128* remainder);
NUMVALE_BENCH_API int32_t NullIntegerCompare(const Int128* a, const Int128* b);

}  // extern "C"

#endif  // NUMVALE_BENCH_NULL_EXPORTS_H_
