// Intel's decimal floating-point library over the library's DPD records:
// each function decodes its records to BID with the library's own DPD
// functions, computes, and encodes the result back, as a host holding DPD
// records would have to; and the same on BID records, with no conversion.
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

// DPD to BID, for setting up the operands of the functions below.
NUMVALE_BENCH_API void IntelDpdToBid128(const Decfloat34* dpd, uint8_t bid[16]);
NUMVALE_BENCH_API void IntelDpdToBid64(const Decfloat16* dpd, uint8_t bid[8]);

// The same operations on Intel's own records: each Decfloat34 or Decfloat16
// here holds a BID encoding (the same 16 or 8 little-endian bytes), so no
// conversion is made. What Intel's library costs a host that keeps BID
// records: the limit a DPD library is measured against. The same calls as
// the functions above, less the DPD conversions; the text operations need
// none, so DecimalAdd and DecimalCompare are IntelDecimalAdd and
// IntelDecimalCompare.
NUMVALE_BENCH_API Decfloat34* IntelBidDecfloat34Zero(Decfloat34* result);
NUMVALE_BENCH_API Decfloat34* IntelBidDecfloat34FromUInt32(Decfloat34* result,
                                                           uint32_t value);
NUMVALE_BENCH_API uint32_t IntelBidDecfloat34FromString(Decfloat34* result,
                                                        const char* text);
NUMVALE_BENCH_API int32_t IntelBidDecfloat34ToString(const Decfloat34* value,
                                                     char* text);
NUMVALE_BENCH_API int32_t
IntelBidDecfloat16ToDecfloat34(Decfloat34* result, const Decfloat16* value);
NUMVALE_BENCH_API int32_t IntelBidDecfloat34Add(Decfloat34* a,
                                                const Decfloat34* b);
NUMVALE_BENCH_API int32_t IntelBidDecfloat34Div(Decfloat34* a,
                                                const Decfloat34* b);
NUMVALE_BENCH_API int32_t IntelBidDecfloat34Compare(const Decfloat34* a,
                                                    const Decfloat34* b);
NUMVALE_BENCH_API int32_t IntelBidDecimal64Compare(const Decimal64* a,
                                                   const Decimal64* b);

}  // extern "C"

#endif  // NUMVALE_BENCH_INTEL_DPD_H_
