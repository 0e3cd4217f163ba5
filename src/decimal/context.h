// The frame shared by the decimal exports: their contexts and the way host
// records are moved in and out of decNumber's types.
#ifndef NUMVALE_DECIMAL_CONTEXT_H_
#define NUMVALE_DECIMAL_CONTEXT_H_

#include <cstddef>

#include "byte_order.h"
#include "decimal/decnumber.h"

namespace numvale::decimal {

// The contexts are filled in field by field, inline, rather than by
// decContextDefault: in the cheapest exports its call and switch would cost
// more than the rest of the frame. The values are decContextDefault's for
// DEC_INIT_DECIMAL128 and DEC_INIT_DECIMAL64, which decNumber's configuration
// here (no subset arithmetic) gives no further field.
static_assert(DECSUBSET == 0, "a subset context has an extended field");

inline decContext IeeeContext(int32_t digits, int32_t emax) {
  decContext context;
  context.digits = digits;
  context.emax = emax;
  context.emin = 1 - emax;
  context.round = DEC_ROUND_HALF_EVEN;
  context.traps = 0;
  context.status = 0;
  context.clamp = 1;
  return context;
}

// 34 digits, exponents -6176 .. 6111, half-even, no traps, clamp 1, status 0.
// Built afresh for every call so that no condition outlives it.
inline decContext Decimal128Context() { return IeeeContext(34, 6144); }

// 16 digits, exponents -398 .. 369, otherwise as above.
inline decContext Decimal64Context() { return IeeeContext(16, 384); }

// decNumber's record types are byte arrays of the records' size in the
// host's byte order (cmake/decnumber-glue/config.h); host records are
// little-endian and have no alignment requirement. So a record is copied
// bytewise on a little-endian host and reversed on a big-endian one.
inline void CopyRecord(void* to, const void* from, size_t size) {
  if constexpr (kBigEndianHost) {
    const unsigned char* source = static_cast<const unsigned char*>(from);
    unsigned char* target = static_cast<unsigned char*>(to);
    for (size_t i = 0; i < size; ++i) target[i] = source[size - 1 - i];
  } else {
    std::memcpy(to, from, size);
  }
}

// Where byte i of a host's decimal128 record is in decNumber's.
constexpr int Decimal128Byte(int i) { return kBigEndianHost ? 15 - i : i; }

inline decimal128 LoadDecimal128(const Decfloat34* record) {
  decimal128 d;
  CopyRecord(&d, record, sizeof d);
  return d;
}

inline void StoreDecimal128(Decfloat34* record, const decimal128& d) {
  CopyRecord(record, &d, sizeof d);
}

inline decimal64 LoadDecimal64(const Decfloat16* record) {
  decimal64 d;
  CopyRecord(&d, record, sizeof d);
  return d;
}

}  // namespace numvale::decimal

#endif  // NUMVALE_DECIMAL_CONTEXT_H_
