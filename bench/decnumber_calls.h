// The decNumber call sequences that the library's decimal exports are
// defined by (tests/decnumber_oracle.h, the tests' oracle): the floor that
// every export is measured against. A shared library of its own, over the
// library's decNumber build.
#ifndef NUMVALE_BENCH_DECNUMBER_CALLS_H_
#define NUMVALE_BENCH_DECNUMBER_CALLS_H_

#include "exports.h"
#include "numvale.h"

extern "C" {

NUMVALE_BENCH_API Decfloat34* DecNumberDecfloat34Zero(Decfloat34* result);
NUMVALE_BENCH_API Decfloat34* DecNumberDecfloat34FromUInt32(Decfloat34* result,
                                                            uint32_t value);
NUMVALE_BENCH_API uint32_t DecNumberDecfloat34FromString(Decfloat34* result,
                                                         const char* text);
NUMVALE_BENCH_API int32_t DecNumberDecfloat34ToString(const Decfloat34* value,
                                                      char* text);
NUMVALE_BENCH_API int32_t
DecNumberDecfloat16ToDecfloat34(Decfloat34* result, const Decfloat16* value);
NUMVALE_BENCH_API int32_t DecNumberDecfloat34Add(Decfloat34* a,
                                                 const Decfloat34* b);
NUMVALE_BENCH_API int32_t DecNumberDecfloat34Div(Decfloat34* a,
                                                 const Decfloat34* b);
NUMVALE_BENCH_API int32_t DecNumberDecfloat34Compare(const Decfloat34* a,
                                                     const Decfloat34* b);
NUMVALE_BENCH_API char* DecNumberDecimalAdd(const char* left, char* right);
NUMVALE_BENCH_API int32_t DecNumberDecimalCompare(const char* left,
                                                  const char* right);
NUMVALE_BENCH_API int32_t DecNumberDecimal64Compare(const Decimal64* a,
                                                    const Decimal64* b);

}  // extern "C"

#endif  // NUMVALE_BENCH_DECNUMBER_CALLS_H_
