// The peers of the Int128 exports, each in a shared library of its own, so
// that every implementation pays one call per operation as the exports do:
// plain code on the compiler's __int128 and abseil's int128 over the same
// records (x86-64 Linux only), and Boost.Multiprecision's int128_t on its
// own values.
#ifndef NUMVALE_BENCH_INT128_PEERS_H_
#define NUMVALE_BENCH_INT128_PEERS_H_

#include <boost/multiprecision/cpp_int.hpp>

#include "exports.h"
#include "numvale.h"

extern "C" {

// The exports' rules on __int128: text read digit by digit, written in
// 19-digit chunks by native division; / and % (libgcc's routines) for
// division.
NUMVALE_BENCH_API int32_t NativeInt128FromString(Int128* result,
                                                 const char* text);
NUMVALE_BENCH_API int32_t NativeInt128ToString(const Int128* value, char* text);
NUMVALE_BENCH_API int32_t NativeInt128Add(const Int128* a, Int128* b);
NUMVALE_BENCH_API int32_t NativeInt128Div(Int128* dividend,
                                          const Int128* divisor,
                                          Int128* remainder);
NUMVALE_BENCH_API int32_t NativeInt128Compare(const Int128* a, const Int128* b);

// absl::int128, loaded from and stored to the record's halves: text through
// absl::SimpleAtoi and operator<< into a reused std::ostringstream, abseil's
// only writer.
NUMVALE_BENCH_API int32_t AbslInt128FromString(Int128* result,
                                               const char* text);
NUMVALE_BENCH_API int32_t AbslInt128ToString(const Int128* value, char* text);
NUMVALE_BENCH_API int32_t AbslInt128Add(const Int128* a, Int128* b);
NUMVALE_BENCH_API int32_t AbslInt128Div(Int128* dividend, const Int128* divisor,
                                        Int128* remainder);
NUMVALE_BENCH_API int32_t AbslInt128Compare(const Int128* a, const Int128* b);

}  // extern "C"

using BoostInt128 = boost::multiprecision::int128_t;

// Text through Boost's const char* constructor and str().
NUMVALE_BENCH_API void BoostInt128FromString(BoostInt128* result,
                                             const char* text);
NUMVALE_BENCH_API int32_t BoostInt128ToString(const BoostInt128* value,
                                              char* text);
NUMVALE_BENCH_API void BoostInt128Add(const BoostInt128* a,
                                      const BoostInt128* b, BoostInt128* sum);
NUMVALE_BENCH_API void BoostInt128Div(const BoostInt128* a,
                                      const BoostInt128* b,
                                      BoostInt128* quotient,
                                      BoostInt128* remainder);
NUMVALE_BENCH_API int32_t BoostInt128Compare(const BoostInt128* a,
                                             const BoostInt128* b);

#endif  // NUMVALE_BENCH_INT128_PEERS_H_
