// Addition, division and comparison of Decfloat34 records.
//
// Each export decodes both records before it writes anything, so one record
// may be both arguments. The status that the context gathers is dropped on
// purpose: the host sees conditions only in the result.
#include "decimal/context.h"

using numvale::decimal::Decimal128Context;
using numvale::decimal::LoadDecimal128;
using numvale::decimal::StoreDecimal128;

namespace {

using Operation = decNumber* (*)(decNumber*, const decNumber*,
                                 const decNumber*, decContext*);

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

}  // namespace

extern "C" {

int32_t NUMVALE_CALL Decfloat34Add(Decfloat34* a, const Decfloat34* b) {
  Apply(decNumberAdd, a, b);
  return 0;
}

int32_t NUMVALE_CALL Decfloat34Div(Decfloat34* a, const Decfloat34* b) {
  Apply(decNumberDivide, a, b);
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
