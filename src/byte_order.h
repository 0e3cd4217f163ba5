// The host's byte order, for the code that moves records in and out. A
// record is a little-endian byte array on every host; the conversions below
// vanish on little-endian hosts and are byte swaps on big-endian ones.
#ifndef NUMVALE_SRC_BYTE_ORDER_H_
#define NUMVALE_SRC_BYTE_ORDER_H_

#include <stdint.h>

namespace numvale {

#if !defined(__BYTE_ORDER__) || (__BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__ && \
                                 __BYTE_ORDER__ != __ORDER_BIG_ENDIAN__)
#error "the compiler must name the host's byte order, little or big"
#endif

inline constexpr bool kBigEndianHost = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;

// The value of eight (four) bytes read as a little-endian word, from the word a
// plain copy of them gives (and back: the conversion is its own inverse).
constexpr uint64_t LittleEndian64(uint64_t copied) {
  return kBigEndianHost ? __builtin_bswap64(copied) : copied;
}

constexpr uint32_t LittleEndian32(uint32_t copied) {
  return kBigEndianHost ? __builtin_bswap32(copied) : copied;
}

}  // namespace numvale

#endif  // NUMVALE_SRC_BYTE_ORDER_H_
