// Addition, division and comparison of Decfloat34 records.
//
// Each export decodes both records before it writes anything, so one record
// may be both arguments. The status that the context gathers is dropped on
// purpose: the host sees conditions only in the result.
#include "decimal/context.h"
#include "decimal/nine_digit.h"

using numvale::decimal::Decimal128Context;
using numvale::decimal::LoadDecimal128;
using numvale::decimal::StoreDecimal128;

namespace {

using Operation = decNumber* (*)(decNumber*, const decNumber*, const decNumber*,
                                 decContext*);

// Decodes both records before the caller writes either.
void DecodeOperands(const Decfloat34* a, const Decfloat34* b, decNumber* left,
                    decNumber* right) {
  const decimal128 left_record = LoadDecimal128(a);
  const decimal128 right_record = LoadDecimal128(b);
  decimal128ToNumber(&left_record, left);
  decimal128ToNumber(&right_record, right);
}

// a := a op b under a fresh decimal128 context.
void Apply(Operation operation, Decfloat34* a, const Decfloat34* b) {
  decContext context = Decimal128Context();
  decNumber left, right, result;
  DecodeOperands(a, b, &left, &right);
  operation(&result, &left, &right, &context);
  decimal128 encoded;
  decimal128FromNumber(&encoded, &result, &context);
  StoreDecimal128(a, encoded);
}

// Division goes through decNumber's nine-digit build, whose long division
// takes a third of the three-digit build's passes; the records are decoded
// and encoded by the three-digit build, whose codecs are made for its units.
// Three three-digit units, least significant first, make one nine-digit unit.
constexpr uint32_t kUnitScale[3] = {1, 1000, 1000000};
constexpr int kThreeDigitUnits = DECNUMUNITS;  // 12 for 34 digits

NineDigitNumber ToNineDigitUnits(const decNumber& number) {
  NineDigitNumber wide = {number.digits, number.exponent, number.bits, {}};
  const int used = (number.digits + 2) / 3;  // the units decNumber defines
  for (int i = 0; i < used; ++i) {
    wide.units[i / 3] += number.lsu[i] * kUnitScale[i % 3];
  }
  return wide;
}

void FromNineDigitUnits(const NineDigitNumber& wide, decNumber* number) {
  number->digits = wide.digits;
  number->exponent = wide.exponent;
  number->bits = wide.bits;
  for (int i = 0; i < kThreeDigitUnits; ++i) {
    number->lsu[i] = static_cast<decNumberUnit>(wide.units[i / 3] /
                                                kUnitScale[i % 3] % 1000);
  }
}

}  // namespace

extern "C" {

int32_t NUMVALE_CALL Decfloat34Add(Decfloat34* a, const Decfloat34* b) {
  Apply(decNumberAdd, a, b);
  return 0;
}

int32_t NUMVALE_CALL Decfloat34Div(Decfloat34* a, const Decfloat34* b) {
  decContext context = Decimal128Context();
  decNumber left, right, quotient;
  DecodeOperands(a, b, &left, &right);
  const NineDigitNumber dividend = ToNineDigitUnits(left);
  const NineDigitNumber divisor = ToNineDigitUnits(right);
  NineDigitNumber wide_quotient;
  NineDigitDivide(&wide_quotient, &dividend, &divisor, &context);
  FromNineDigitUnits(wide_quotient, &quotient);
  decimal128 encoded;
  decimal128FromNumber(&encoded, &quotient, &context);
  StoreDecimal128(a, encoded);
  return 0;
}

int32_t NUMVALE_CALL Decfloat34Compare(const Decfloat34* a,
                                       const Decfloat34* b) {
  decContext context = Decimal128Context();
  decNumber left, right, order;
  DecodeOperands(a, b, &left, &right);
  decNumberCompare(&order, &left, &right, &context);
  // A NaN operand makes the order a NaN, which converts to 0.
  return decNumberToInt32(&order, &context);
}

}  // extern "C"
