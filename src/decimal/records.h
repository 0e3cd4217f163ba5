// How host records move in and out of decNumber's record types.
#ifndef NUMVALE_DECIMAL_RECORDS_H_
#define NUMVALE_DECIMAL_RECORDS_H_

#include <cstddef>
#include <cstring>

#include "byte_order.h"
#include "decimal/decnumber.h"

namespace numvale::decimal {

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

#endif  // NUMVALE_DECIMAL_RECORDS_H_
