// The frame shared by the decimal exports: their contexts and the way host
// records are moved in and out of decNumber's types.
#ifndef NUMVALE_DECIMAL_CONTEXT_H_
#define NUMVALE_DECIMAL_CONTEXT_H_

#include "decimal/decnumber.h"

namespace numvale::decimal {

// 34 digits, exponents -6176 .. 6111, half-even, no traps, clamp 1, status 0.
// Built afresh for every call so that no condition outlives it.
decContext Decimal128Context();

// 16 digits, exponents -398 .. 369, otherwise as above.
decContext Decimal64Context();

// Host records have no alignment requirement and are copied bytewise into
// decNumber's record types, which are byte arrays of the same size.
inline decimal128 LoadDecimal128(const Decfloat34* record) {
  decimal128 d;
  std::memcpy(&d, record, sizeof d);
  return d;
}

inline void StoreDecimal128(Decfloat34* record, const decimal128& d) {
  std::memcpy(record, &d, sizeof d);
}

inline decimal64 LoadDecimal64(const Decfloat16* record) {
  decimal64 d;
  std::memcpy(&d, record, sizeof d);
  return d;
}

}  // namespace numvale::decimal

#endif  // NUMVALE_DECIMAL_CONTEXT_H_
