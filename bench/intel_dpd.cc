/*
 * Wraps Intel's BID arithmetic in C functions that work on 16-byte and 8-byte decimal records. One
 * family decodes DPD records on the way in and encodes results on the way out; the `IntelBid`
 * family copies the same bytes unconverted, so the two differ only in that conversion. Text
 * operands are parsed straight into BID values. No state is shared: each function that needs
 * status flags starts its own at zero, and only the two record parsers return them.
 */
#include "intel_dpd.h"

#include <cstring>

// Call by value, rounding mode and flags as arguments (libbidgcc000).
#define DECIMAL_CALL_BY_REFERENCE 0
// These settings must precede bid_conf.h, which shapes the prototypes from them; a mismatch with
// the linked library would pass arguments the callee does not expect.
#define DECIMAL_GLOBAL_ROUNDING 0
#define DECIMAL_GLOBAL_EXCEPTION_FLAGS 0
#include "bid_conf.h"
#include "bid_functions.h"

namespace {

constexpr _IDEC_round kHalfEven = BID_ROUNDING_TO_NEAREST;

// Copies through memcpy, so the record needs no particular alignment or type compatibility with
// BID_UINT128.
BID_UINT128 Load(const Decfloat34* record) {
  BID_UINT128 dpd;
  std::memcpy(&dpd, record, sizeof *record);
  return bid_dpd_to_bid128(dpd);
}

void Store(Decfloat34* record, BID_UINT128 bid) {
  const BID_UINT128 dpd = bid_to_dpd128(bid);
  std::memcpy(record, &dpd, sizeof *record);
}

BID_UINT64 Load64(const Decfloat16* record) {
  BID_UINT64 dpd;
  std::memcpy(&dpd, record, sizeof dpd);
  return bid_dpd_to_bid64(dpd);
}

// A record that holds a BID encoding.
BID_UINT128 Bid(const Decfloat34* record) {
  BID_UINT128 bid;
  std::memcpy(&bid, record, sizeof *record);
  return bid;
}

void PutBid(Decfloat34* record, BID_UINT128 bid) {
  std::memcpy(record, &bid, sizeof *record);
}

BID_UINT64 Bid64(const Decfloat16* record) {
  BID_UINT64 bid;
  std::memcpy(&bid, record, sizeof bid);
  return bid;
}

// The cast is there because Intel's parser takes a non-const pointer. Input with more than 34
// significant digits is rounded half-even and reported in `flags`.
BID_UINT128 FromText(const char* text, _IDEC_flags* flags) {
  return bid128_from_string(const_cast<char*>(text), kHalfEven, flags);
}

// Subtracts the two truth values: less gives 0 - 1 = -1, greater gives 1 - 0 = 1. Equal operands
// give 0, and so do unordered ones (a NaN on either side), since both tests are then false.
int32_t Order(bool less, bool greater) { return greater - less; }

}  // namespace

extern "C" {

Decfloat34* IntelDecfloat34Zero(Decfloat34* result) {
  Store(result, bid128_from_uint32(0));
  return result;
}

Decfloat34* IntelDecfloat34FromUInt32(Decfloat34* result, uint32_t value) {
  Store(result, bid128_from_uint32(value));
  return result;
}

uint32_t IntelDecfloat34FromString(Decfloat34* result, const char* text) {
  _IDEC_flags flags = 0;
  Store(result, FromText(text, &flags));
  return flags;
}

// The length excludes the terminating NUL, for which `text` must also have room.
int32_t IntelDecfloat34ToString(const Decfloat34* value, char* text) {
  _IDEC_flags flags = 0;
  bid128_to_string(text, Load(value), &flags);
  return static_cast<int32_t>(std::strlen(text));
}

int32_t IntelDecfloat16ToDecfloat34(Decfloat34* result,
                                    const Decfloat16* value) {
  _IDEC_flags flags = 0;
  Store(result, bid64_to_bid128(Load64(value), &flags));
  return 0;
}

// `a` is both left operand and destination. Both operands are loaded by value before the store, so
// `a` and `b` may be the same record.
int32_t IntelDecfloat34Add(Decfloat34* a, const Decfloat34* b) {
  _IDEC_flags flags = 0;
  Store(a, bid128_add(Load(a), Load(b), kHalfEven, &flags));
  return 0;
}

// `a` is the dividend and receives the quotient. Division by zero shows only in the stored result,
// as the flags are dropped and the return value stays 0.
int32_t IntelDecfloat34Div(Decfloat34* a, const Decfloat34* b) {
  _IDEC_flags flags = 0;
  Store(a, bid128_div(Load(a), Load(b), kHalfEven, &flags));
  return 0;
}

int32_t IntelDecfloat34Compare(const Decfloat34* a, const Decfloat34* b) {
  _IDEC_flags flags = 0;
  const BID_UINT128 x = Load(a), y = Load(b);
  return Order(bid128_quiet_less(x, y, &flags),
               bid128_quiet_greater(x, y, &flags));
}

// Both texts are parsed before `right` is overwritten with the sum, so its buffer must fit the
// result, which can be longer than the input: "1" and "2" give "+3E+0".
char* IntelDecimalAdd(const char* left, char* right) {
  _IDEC_flags flags = 0;
  const BID_UINT128 x = FromText(left, &flags), y = FromText(right, &flags);
  bid128_to_string(right, bid128_add(x, y, kHalfEven, &flags), &flags);
  return right;
}

int32_t IntelDecimalCompare(const char* left, const char* right) {
  _IDEC_flags flags = 0;
  const BID_UINT128 x = FromText(left, &flags), y = FromText(right, &flags);
  return Order(bid128_quiet_less(x, y, &flags),
               bid128_quiet_greater(x, y, &flags));
}

int32_t IntelDecimal64Compare(const Decimal64* a, const Decimal64* b) {
  _IDEC_flags flags = 0;
  const BID_UINT64 x = Load64(a), y = Load64(b);
  return Order(bid64_quiet_less(x, y, &flags),
               bid64_quiet_greater(x, y, &flags));
}

void IntelDpdToBid128(const Decfloat34* dpd, uint8_t bid[16]) {
  const BID_UINT128 value = Load(dpd);
  std::memcpy(bid, &value, 16);
}

void IntelDpdToBid64(const Decfloat16* dpd, uint8_t bid[8]) {
  const BID_UINT64 value = Load64(dpd);
  std::memcpy(bid, &value, 8);
}

Decfloat34* IntelBidDecfloat34Zero(Decfloat34* result) {
  PutBid(result, bid128_from_uint32(0));
  return result;
}

Decfloat34* IntelBidDecfloat34FromUInt32(Decfloat34* result, uint32_t value) {
  PutBid(result, bid128_from_uint32(value));
  return result;
}

uint32_t IntelBidDecfloat34FromString(Decfloat34* result, const char* text) {
  _IDEC_flags flags = 0;
  PutBid(result, FromText(text, &flags));
  return flags;
}

int32_t IntelBidDecfloat34ToString(const Decfloat34* value, char* text) {
  _IDEC_flags flags = 0;
  bid128_to_string(text, Bid(value), &flags);
  return static_cast<int32_t>(std::strlen(text));
}

// Widening is exact, as 16 digits fit in 34, so no rounding mode is passed.
int32_t IntelBidDecfloat16ToDecfloat34(Decfloat34* result,
                                       const Decfloat16* value) {
  _IDEC_flags flags = 0;
  PutBid(result, bid64_to_bid128(Bid64(value), &flags));
  return 0;
}

int32_t IntelBidDecfloat34Add(Decfloat34* a, const Decfloat34* b) {
  _IDEC_flags flags = 0;
  PutBid(a, bid128_add(Bid(a), Bid(b), kHalfEven, &flags));
  return 0;
}

int32_t IntelBidDecfloat34Div(Decfloat34* a, const Decfloat34* b) {
  _IDEC_flags flags = 0;
  PutBid(a, bid128_div(Bid(a), Bid(b), kHalfEven, &flags));
  return 0;
}

int32_t IntelBidDecfloat34Compare(const Decfloat34* a, const Decfloat34* b) {
  _IDEC_flags flags = 0;
  const BID_UINT128 x = Bid(a), y = Bid(b);
  return Order(bid128_quiet_less(x, y, &flags),
               bid128_quiet_greater(x, y, &flags));
}

// Makes two quiet comparisons per call, whatever the first one finds.
int32_t IntelBidDecimal64Compare(const Decimal64* a, const Decimal64* b) {
  _IDEC_flags flags = 0;
  const BID_UINT64 x = Bid64(a), y = Bid64(b);
  return Order(bid64_quiet_less(x, y, &flags),
               bid64_quiet_greater(x, y, &flags));
}

}  // extern "C"
