// Addition, division and comparison of Decfloat34 records, and comparison
// of decimal64 records.
//
// Each export decodes both records before it writes anything, so one record
// may be both arguments. Finite operands take the binary paths of
// decimal/fast_paths.h where those apply, and decNumber's calls otherwise;
// both give the same records. The status that the context gathers is dropped
// on purpose: the host sees conditions only in the result.
#include "decimal/context.h"
#include "decimal/records.h"
#include "decimal/digit_groups.h"
#include "decimal/fast_paths.h"

using numvale::decimal::AddFinite;
using numvale::decimal::CompareFinite;
using numvale::decimal::ComparePlaced;
using numvale::decimal::Decimal128Context;
using numvale::decimal::Decimal64Context;
using numvale::decimal::DivideFinite;
using numvale::decimal::Finite;
using numvale::decimal::HostWord;
using numvale::decimal::LoadDecimal128;
using numvale::decimal::LoadDecimal64;
using numvale::decimal::Place128;
using numvale::decimal::Placed128;
using numvale::decimal::StoreDecimal128;
using numvale::decimal::StoreHostWord;
namespace dpd = numvale::dpd;

namespace {

using Operation = decNumber* (*)(decNumber*, const decNumber*, const decNumber*,
                                 decContext*);

// decNumber's side of the exports, out of line: inlined, its numbers and
// context would widen the frame of every call, and in a hardened build
// bring the stack check into it.
__attribute__((noinline)) void ApplyDecNumber(Operation operation,
                                              Decfloat34* a,
                                              const Decfloat34* b) {
  const decimal128 left_record = LoadDecimal128(a);
  const decimal128 right_record = LoadDecimal128(b);
  decContext context = Decimal128Context();
  decNumber left, right, result;
  decimal128ToNumber(&left_record, &left);
  decimal128ToNumber(&right_record, &right);
  operation(&result, &left, &right, &context);
  decimal128 encoded;
  decimal128FromNumber(&encoded, &result, &context);
  StoreDecimal128(a, encoded);
}

__attribute__((noinline)) int32_t CompareDecNumber(const Decfloat34* a,
                                                   const Decfloat34* b) {
  const decimal128 left_record = LoadDecimal128(a);
  const decimal128 right_record = LoadDecimal128(b);
  decContext context = Decimal128Context();
  decNumber left, right, order;
  decimal128ToNumber(&left_record, &left);
  decimal128ToNumber(&right_record, &right);
  decNumberCompare(&order, &left, &right, &context);
  // A NaN operand makes the order a NaN, which converts to 0.
  return decNumberToInt32(&order, &context);
}

__attribute__((noinline)) int32_t CompareDecNumber(const Decimal64* left,
                                                   const Decimal64* right) {
  const decimal64 left_record = LoadDecimal64(left);
  const decimal64 right_record = LoadDecimal64(right);
  decContext context = Decimal64Context();
  decNumber a, b, order;
  decimal64ToNumber(&left_record, &a);
  decimal64ToNumber(&right_record, &b);
  decNumberCompare(&order, &a, &b, &context);
  return decNumberToInt32(&order, &context);
}

// a := a op b, by the fast path when it applies, else by decNumber under a
// fresh decimal128 context. The fast path is a template argument so that it
// is compiled into each export.
template <bool fast(const Finite&, const Finite&, Finite*)>
void Apply(Operation operation, Decfloat34* a, const Decfloat34* b) {
  Finite left_value, right_value, result_value;
  // Expected to apply: without the hint GCC (-O3) compiles the encoding as
  // code it expects to run seldom, with division instructions.
  if (__builtin_expect(
          dpd::DecodeDecimal128(HostWord(a->bytes + 8), HostWord(a->bytes),
                                &left_value) &&
              dpd::DecodeDecimal128(HostWord(b->bytes + 8), HostWord(b->bytes),
                                    &right_value) &&
              fast(left_value, right_value, &result_value),
          1)) {
    uint64_t high, low;
    dpd::EncodeDecimal128(result_value, &high, &low);
    StoreHostWord(a->bytes, low);
    StoreHostWord(a->bytes + 8, high);
    return;
  }
  ApplyDecNumber(operation, a, b);
}

// a := a + b in nine-digit groups (decimal/digit_groups.h), else by
// decNumber. (Both are unused where a 64-bit division is one instruction.)
[[maybe_unused]] void AddInGroups(Decfloat34* a, const Decfloat34* b) {
  numvale::decimal::GroupedFinite left, right, sum;
  if (__builtin_expect(
          dpd::DecodeGroups128(HostWord(a->bytes + 8), HostWord(a->bytes),
                               left.group, &left.exponent, &left.negative) &&
              dpd::DecodeGroups128(HostWord(b->bytes + 8), HostWord(b->bytes),
                                   right.group, &right.exponent,
                                   &right.negative) &&
              numvale::decimal::AddGrouped(left, right, &sum),
          1)) {
    uint64_t high, low;
    dpd::EncodeGroups128(sum.group, sum.exponent, sum.negative, &high, &low);
    StoreHostWord(a->bytes, low);
    StoreHostWord(a->bytes + 8, high);
    return;
  }
  ApplyDecNumber(decNumberAdd, a, b);
}

// a := a / b, the exact quotient shortened in nine-digit groups
// (decimal/digit_groups.h), else by decNumber.
[[maybe_unused]] void DivideInGroups(Decfloat34* a, const Decfloat34* b) {
  Finite left, right;
  numvale::decimal::GroupedFinite quotient;
  if (__builtin_expect(
          dpd::DecodeDecimal128(HostWord(a->bytes + 8), HostWord(a->bytes),
                                &left) &&
              dpd::DecodeDecimal128(HostWord(b->bytes + 8), HostWord(b->bytes),
                                    &right) &&
              numvale::decimal::DivideGrouped(left, right, &quotient),
          1)) {
    uint64_t high, low;
    dpd::EncodeGroups128(quotient.group, quotient.exponent, quotient.negative,
                         &high, &low);
    StoreHostWord(a->bytes, low);
    StoreHostWord(a->bytes + 8, high);
    return;
  }
  ApplyDecNumber(decNumberDivide, a, b);
}

}  // namespace

extern "C" {

int32_t NUMVALE_CALL Decfloat34Add(Decfloat34* a, const Decfloat34* b) {
  // Binary coefficients where a 64-bit division is one instruction, digit
  // groups in 32-bit words elsewhere.
  if constexpr (numvale::wide::kNativeDivide64) {
    Apply<AddFinite>(decNumberAdd, a, b);
  } else {
    AddInGroups(a, b);
  }
  return 0;
}

int32_t NUMVALE_CALL Decfloat34Div(Decfloat34* a, const Decfloat34* b) {
  if constexpr (numvale::wide::kNativeDivide64) {
    Apply<DivideFinite>(decNumberDivide, a, b);
  } else {
    DivideInGroups(a, b);
  }
  return 0;
}

int32_t NUMVALE_CALL Decfloat34Compare(const Decfloat34* a,
                                       const Decfloat34* b) {
  Placed128 left_place, right_place;
  if (Place128(HostWord(a->bytes + 8), HostWord(a->bytes), &left_place) &&
      Place128(HostWord(b->bytes + 8), HostWord(b->bytes), &right_place)) {
    int32_t order;
    if (ComparePlaced(left_place, right_place, &order)) return order;
    Finite left_value, right_value;
    dpd::DecodeDecimal128(left_place.high, left_place.low, &left_value);
    dpd::DecodeDecimal128(right_place.high, right_place.low, &right_value);
    return CompareFinite(left_value, right_value);
  }
  return CompareDecNumber(a, b);
}

int32_t NUMVALE_CALL Decimal64Compare(const Decimal64* left,
                                      const Decimal64* right) {
  Finite left_value, right_value;
  if (dpd::DecodeDecimal64(HostWord(left->bytes), &left_value) &&
      dpd::DecodeDecimal64(HostWord(right->bytes), &right_value)) {
    return CompareFinite(left_value, right_value);
  }
  return CompareDecNumber(left, right);
}

}  // extern "C"
