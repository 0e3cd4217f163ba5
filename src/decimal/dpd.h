// decNumber's decimal128 and decimal64 records through the DPD codec
// (dpd/codec.h): their 64-bit words are plain loads, and the codec's names
// and the binary arithmetic's are this namespace's, for the fast paths.
#ifndef NUMVALE_DECIMAL_DPD_H_
#define NUMVALE_DECIMAL_DPD_H_

#include <cstdint>
#include <cstring>

#include "decimal/decnumber.h"
#include "dpd/codec.h"
#include "wide/digits.h"
#include "wide/division.h"
#include "wide/uint128.h"

namespace numvale::decimal {

using dpd::Finite;
using dpd::kDeclets;
using wide::Add;
using wide::DigitCount;
using wide::DivSmall;
using wide::IsZero;
using wide::MulLow;
using wide::MulWide;
using wide::Pow10;
using wide::Sub;
using wide::U128;

// decNumber's record types hold a record in the host's byte order
// (cmake/decnumber-glue/config.h), so a 64-bit word of one is a plain load.
static_assert((DECLITEND != 0) == (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__),
              "decNumber's records in the host's byte order");

inline uint64_t RecordWord(const uint8_t* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

inline void StoreRecordWord(uint8_t* bytes, uint64_t word) {
  std::memcpy(bytes, &word, sizeof word);
}

// Where a decimal128's less and more significant 64 bits are in its bytes:
// a big-endian record (DECLITEND 0) has the more significant half first.
constexpr int kLowHalf = DECLITEND ? 0 : 8;
constexpr int kHighHalf = DECLITEND ? 8 : 0;

inline bool DecodeDecimal128(const decimal128& record, Finite* value) {
  return dpd::DecodeDecimal128(RecordWord(record.bytes + kHighHalf),
                               RecordWord(record.bytes + kLowHalf), value);
}

inline decimal128 EncodeDecimal128(const Finite& value) {
  uint64_t high, low;
  dpd::EncodeDecimal128(value, &high, &low);
  decimal128 record;
  StoreRecordWord(record.bytes + kLowHalf, low);
  StoreRecordWord(record.bytes + kHighHalf, high);
  return record;
}

inline bool DecodeDecimal64(const decimal64& record, Finite* value) {
  return dpd::DecodeDecimal64(RecordWord(record.bytes), value);
}

}  // namespace numvale::decimal

#endif  // NUMVALE_DECIMAL_DPD_H_
