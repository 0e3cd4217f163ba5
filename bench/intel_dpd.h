// Intel's decimal floating-point library over the library's DPD records:
// each function decodes its records to BID with the library's own DPD
// functions, computes, and encodes the result back, as a host holding DPD
// records would have to.
#ifndef NUMVALE_BENCH_INTEL_DPD_H_
#define NUMVALE_BENCH_INTEL_DPD_H_

#include "exports.h"
#include "numvale.h"

extern "C" {

NUMVALE_BENCH_API Decfloat34* IntelDecfloat34Zero(Decfloat34* result);
NUMVALE_BENCH_API Decfloat34* IntelDecfloat34FromUInt32(Decfloat34* result,
                                                        uint32_t value);
// Returns Intel's status flags, not the library's status word.
NUMVALE_BENCH_API uint32_t IntelDecfloat34FromString(Decfloat34* result,
                                                     const char* text);
// Intel's text form, e.g. +1234E-2, not the scientific form.
NUMVALE_BENCH_API int32_t IntelDecfloat34ToString(const Decfloat34* value,
                                                  char* text);
NUMVALE_BENCH_API int32_t IntelDecfloat16ToDecfloat34(Decfloat34* result,
                                                      const Decfloat16* value);
NUMVALE_BENCH_API int32_t IntelDecfloat34Add(Decfloat34* a,
                                             const Decfloat34* b);
NUMVALE_BENCH_API int32_t IntelDecfloat34Div(Decfloat34* a,
                                             const Decfloat34* b);
NUMVALE_BENCH_API int32_t IntelDecfloat34Compare(const Decfloat34* a,
                                                 const Decfloat34* b);
NUMVALE_BENCH_API char* IntelDecimalAdd(const char* left, char* right);
NUMVALE_BENCH_API int32_t IntelDecimalCompare(const char* left,
                                              const char* right);
NUMVALE_BENCH_API int32_t IntelDecimal64Compare(const Decimal64* a,
                                                const Decimal64* b);

// DPD to BID, for setting up operands of the native _Decimal128 code.
NUMVALE_BENCH_API void IntelDpdToBid128(const Decfloat34* dpd, uint8_t bid[16]);
NUMVALE_BENCH_API void IntelDpdToBid64(const Decfloat16* dpd, uint8_t bid[8]);

}  // extern "C"

#endif  // NUMVALE_BENCH_INTEL_DPD_H_
