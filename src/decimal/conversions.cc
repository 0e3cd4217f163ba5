// Making and printing Decfloat34 records.
#include "decimal/context.h"
#include "decimal/long_text.h"

using numvale::decimal::Decimal128Byte;
using numvale::decimal::Decimal128Context;
using numvale::decimal::LoadDecimal128;
using numvale::decimal::LoadDecimal64;
using numvale::decimal::ShortenLongText;
using numvale::decimal::ShortText;
using numvale::decimal::StoreDecimal128;

extern "C" {

Decfloat34* NUMVALE_CALL Decfloat34Zero(Decfloat34* result) {
  decContext context = Decimal128Context();
  decNumber zero;
  decNumberZero(&zero);
  decimal128 encoded;
  decimal128FromNumber(&encoded, &zero, &context);
  StoreDecimal128(result, encoded);
  return result;
}

Decfloat34* NUMVALE_CALL Decfloat34FromUInt32(Decfloat34* result,
                                              uint32_t value) {
  decContext context = Decimal128Context();
  decNumber number;
  decNumberFromUInt32(&number, value);
  decimal128 encoded;
  decimal128FromNumber(&encoded, &number, &context);
  StoreDecimal128(result, encoded);
  return result;
}

uint32_t NUMVALE_CALL Decfloat34FromString(Decfloat34* result,
                                           const char* text) {
  decContext context = Decimal128Context();
  decNumber number;
  ShortText room;
  decNumberFromString(&number, ShortenLongText(text, &room), &context);
  decimal128 encoded;
  decimal128FromNumber(&encoded, &number, &context);
  StoreDecimal128(result, encoded);
  return context.status;
}

int32_t NUMVALE_CALL Decfloat34ToString(const Decfloat34* value, char* text) {
  decimal128 encoded = LoadDecimal128(value);
  // decimal128ToString tests a NaN's payload for zero with a mask that also
  // takes in exponent-continuation bits 110 .. 113, and prints NaN0 when
  // one is set; a NaN ignores those bits everywhere else, so they are
  // cleared.
  if ((encoded.bytes[Decimal128Byte(15)] & DECIMAL_NaN) == DECIMAL_NaN) {
    encoded.bytes[Decimal128Byte(13)] &= 0x3F;
    encoded.bytes[Decimal128Byte(14)] &= 0xFC;
  }
  decimal128ToString(&encoded, text);
  return static_cast<int32_t>(std::strlen(text));
}

int32_t NUMVALE_CALL Decfloat16ToDecfloat34(Decfloat34* result,
                                            const Decfloat16* value) {
  const decimal64 narrow = LoadDecimal64(value);
  decNumber number;
  decimal64ToNumber(&narrow, &number);
  // Every decimal64 value fits decimal128 exactly, so this raises nothing;
  // re-encoding is also what makes non-canonical input come out canonical.
  decContext context = Decimal128Context();
  decimal128 wide;
  decimal128FromNumber(&wide, &number, &context);
  StoreDecimal128(result, wide);
  return 0;
}

}  // extern "C"
