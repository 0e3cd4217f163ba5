// Addition, division and comparison of Decfloat34 records, and comparison
// of decimal64 records.
//
// Each export decodes both records before it writes anything, so one record
// may be both arguments. Specials, zeros of addition and division, and most
// orderings are decided on the records' fields (decimal/specials.h); other
// finite operands take the binary paths of decimal/fast_paths.h and, beyond
// their range, of decimal/out_of_range.h where those apply, and decNumber's
// calls otherwise; all give the same records. The status that the context
// gathers is dropped on purpose: the host sees conditions only in the
// result.
#include "decimal/context.h"
#include "decimal/records.h"
#include "decimal/fast_paths.h"
#include "decimal/out_of_range.h"
#include "decimal/specials.h"

using numvale::decimal::AddFinite;
using numvale::decimal::AddOutOfRange;
using numvale::decimal::AddSpecial;
using numvale::decimal::CompareFinite;
using numvale::decimal::CompareRecords;
using numvale::decimal::Decimal128Context;
using numvale::decimal::Decimal64Context;
using numvale::decimal::DecodeDecimal128;
using numvale::decimal::DecodeDecimal64;
using numvale::decimal::DivideFinite;
using numvale::decimal::DivideOutOfRange;
using numvale::decimal::DivideSpecial;
using numvale::decimal::EncodeDecimal128;
using numvale::decimal::Finite;
using numvale::decimal::LoadDecimal128;
using numvale::decimal::LoadDecimal64;
using numvale::decimal::StoreDecimal128;

namespace {

using Operation = decNumber* (*)(decNumber*, const decNumber*, const decNumber*,
                                 decContext*);

// a := a op b, by the fast path when it applies, else by decNumber under a
// fresh decimal128 context. The special, fast and out-of-range paths are
// template arguments so that they are compiled into each export.
template <bool special(const decimal128&, const decimal128&, decimal128*),
          bool fast(const Finite&, const Finite&, Finite*),
          bool out_of_range(const Finite&, const Finite&, decimal128*)>
void Apply(Operation operation, Decfloat34* a, const Decfloat34* b) {
  const decimal128 left_record = LoadDecimal128(a);
  const decimal128 right_record = LoadDecimal128(b);
  decimal128 decided;
  if (__builtin_expect(special(left_record, right_record, &decided), 0)) {
    StoreDecimal128(a, decided);
    return;
  }
  Finite left_value, right_value, result_value;
  const bool finite = DecodeDecimal128(left_record, &left_value) &&
                      DecodeDecimal128(right_record, &right_value);
  // Expected to apply: without the hint GCC (-O3) compiles the encoding as
  // code it expects to run seldom, with division instructions.
  if (__builtin_expect(finite && fast(left_value, right_value, &result_value),
                       1)) {
    StoreDecimal128(a, EncodeDecimal128(result_value));
    return;
  }
  if (finite && out_of_range(left_value, right_value, &decided)) {
    StoreDecimal128(a, decided);
    return;
  }
  decContext context = Decimal128Context();
  decNumber left, right, result;
  decimal128ToNumber(&left_record, &left);
  decimal128ToNumber(&right_record, &right);
  operation(&result, &left, &right, &context);
  decimal128 encoded;
  decimal128FromNumber(&encoded, &result, &context);
  StoreDecimal128(a, encoded);
}

}  // namespace

extern "C" {

int32_t NUMVALE_CALL Decfloat34Add(Decfloat34* a, const Decfloat34* b) {
  Apply<AddSpecial, AddFinite, AddOutOfRange>(decNumberAdd, a, b);
  return 0;
}

int32_t NUMVALE_CALL Decfloat34Div(Decfloat34* a, const Decfloat34* b) {
  Apply<DivideSpecial, DivideFinite, DivideOutOfRange>(decNumberDivide, a, b);
  return 0;
}

int32_t NUMVALE_CALL Decfloat34Compare(const Decfloat34* a,
                                       const Decfloat34* b) {
  const decimal128 left_record = LoadDecimal128(a);
  const decimal128 right_record = LoadDecimal128(b);
  int32_t decided;
  if (CompareRecords(left_record, right_record, &decided)) return decided;
  Finite left_value, right_value;
  if (DecodeDecimal128(left_record, &left_value) &&
      DecodeDecimal128(right_record, &right_value)) {
    return CompareFinite(left_value, right_value);
  }
  decContext context = Decimal128Context();
  decNumber left, right, order;
  decimal128ToNumber(&left_record, &left);
  decimal128ToNumber(&right_record, &right);
  decNumberCompare(&order, &left, &right, &context);
  // A NaN operand makes the order a NaN, which converts to 0.
  return decNumberToInt32(&order, &context);
}

int32_t NUMVALE_CALL Decimal64Compare(const Decimal64* left,
                                      const Decimal64* right) {
  const decimal64 left_record = LoadDecimal64(left);
  const decimal64 right_record = LoadDecimal64(right);
  int32_t decided;
  if (CompareRecords(left_record, right_record, &decided)) return decided;
  Finite left_value, right_value;
  if (DecodeDecimal64(left_record, &left_value) &&
      DecodeDecimal64(right_record, &right_value)) {
    return CompareFinite(left_value, right_value);
  }
  decContext context = Decimal64Context();
  decNumber a, b, order;
  decimal64ToNumber(&left_record, &a);
  decimal64ToNumber(&right_record, &b);
  decNumberCompare(&order, &a, &b, &context);
  return decNumberToInt32(&order, &context);
}

}  // extern "C"
