// decNumber's decQuad and decDouble module over the library's records: a
// decQuad is a decimal128 record and a decDouble a decimal64 one, in the same
// byte order, so each function copies its records in, makes the module's
// calls and copies the result out. A shared library of its own, built -O2 from
// the same decNumber sources as the library.
#ifndef NUMVALE_BENCH_DECQUAD_DPD_H_
#define NUMVALE_BENCH_DECQUAD_DPD_H_

#include "exports.h"
#include "numvale.h"

extern "C" {

NUMVALE_BENCH_API Decfloat34* DecQuadDecfloat34Zero(Decfloat34* result);
NUMVALE_BENCH_API Decfloat34* DecQuadDecfloat34FromUInt32(Decfloat34* result,
                                                          uint32_t value);
// Returns decContext's status word.
NUMVALE_BENCH_API uint32_t DecQuadDecfloat34FromString(Decfloat34* result,
                                                       const char* text);
NUMVALE_BENCH_API int32_t DecQuadDecfloat34ToString(const Decfloat34* value,
                                                    char* text);
NUMVALE_BENCH_API int32_t
DecQuadDecfloat16ToDecfloat34(Decfloat34* result, const Decfloat16* value);
NUMVALE_BENCH_API int32_t DecQuadDecfloat34Add(Decfloat34* a,
                                               const Decfloat34* b);
NUMVALE_BENCH_API int32_t DecQuadDecfloat34Div(Decfloat34* a,
                                               const Decfloat34* b);
NUMVALE_BENCH_API int32_t DecQuadDecfloat34Compare(const Decfloat34* a,
                                                   const Decfloat34* b);
NUMVALE_BENCH_API char* DecQuadDecimalAdd(const char* left, char* right);
NUMVALE_BENCH_API int32_t DecQuadDecimalCompare(const char* left,
                                                const char* right);
NUMVALE_BENCH_API int32_t DecQuadDecimal64Compare(const Decimal64* a,
                                                  const Decimal64* b);

}  // extern "C"

#endif  // NUMVALE_BENCH_DECQUAD_DPD_H_
