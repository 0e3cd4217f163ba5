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

// A host record's 64-bit words, read and written in place: the words of a
// little-endian record, the more significant at bytes 8 .. 15. The binary
// paths take these rather than a copy into decNumber's type, which as a
// byte array on the stack would bring a hardened build's stack check into
// every call.
inline uint64_t HostWord(const uint8_t* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return LittleEndian64(word);
}

inline void StoreHostWord(uint8_t* bytes, uint64_t word) {
  const uint64_t copied = LittleEndian64(word);
  std::memcpy(bytes, &copied, sizeof copied);
}

// The same for a record's 32-bit words, the least significant at bytes
// 0 .. 3: the paths that work in 32-bit words on every target.
inline uint32_t HostWord32(const uint8_t* bytes) {
  uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  return LittleEndian32(word);
}

inline void StoreHostWord32(uint8_t* bytes, uint32_t word) {
  const uint32_t copied = LittleEndian32(word);
  std::memcpy(bytes, &copied, sizeof copied);
}

// A decimal128 host record from its four 32-bit words, least significant
// first.
inline void StoreHostWords32(uint8_t* bytes, uint32_t w0, uint32_t w1,
                             uint32_t w2, uint32_t w3) {
  StoreHostWord32(bytes, w0);
  StoreHostWord32(bytes + 4, w1);
  StoreHostWord32(bytes + 8, w2);
  StoreHostWord32(bytes + 12, w3);
}

inline decimal128 LoadDecimal128(const Decfloat34* record) {
  decimal128 d;
  CopyRecord(&d, record, sizeof d);
  return d;
}

inline void StoreDecimal128(Decfloat34* record, const decimal128& d) {
  CopyRecord(record, &d, sizeof d);
}

}  // namespace numvale::decimal

#endif  // NUMVALE_DECIMAL_RECORDS_H_
