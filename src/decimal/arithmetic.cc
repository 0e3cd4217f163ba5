// Addition, division and comparison of Decfloat34 records, and comparison
// of decimal64 records.
//
// Each export reads both records before it writes anything, so one record
// may be both arguments. Specials, zeros of addition and division, and most
// orderings are decided on the records' fields (decimal/specials.h); other
// finite operands take the binary paths of decimal/fast_paths.h (or, where
// a 64-bit division is no single instruction, the nine-digit groups of
// decimal/digit_groups.h) and, beyond their range, of decimal/out_of_range.h
// where those apply, and decNumber's calls otherwise; all give the same
// records. The status that the context gathers is dropped on purpose: the
// host sees conditions only in the result.
#include "decimal/context.h"
#include "decimal/digit_groups.h"
#include "decimal/fast_paths.h"
#include "decimal/out_of_range.h"
#include "decimal/records.h"
#include "decimal/specials.h"

using numvale::decimal::AddFinite;
using numvale::decimal::AddOutOfRange;
using numvale::decimal::AddSpecial;
using numvale::decimal::CompareFinite;
using numvale::decimal::CompareRecords;
using numvale::decimal::Decimal128Context;
using numvale::decimal::DivideFinite;
using numvale::decimal::DivideOutOfRange;
using numvale::decimal::DivideSpecial;
using numvale::decimal::Finite;
using numvale::decimal::HostWord;
using numvale::decimal::LoadDecimal128;
using numvale::decimal::StoreDecimal128;
using numvale::decimal::StoreHostWord;
using numvale::decimal::Words128;
namespace dpd = numvale::dpd;

namespace {

using Operation = decNumber* (*)(decNumber*, const decNumber*, const decNumber*,
                                 decContext*);

Words128 Load(const Decfloat34* record) {
  return {HostWord(record->bytes + 8), HostWord(record->bytes)};
}

void Store(Decfloat34* record, Words128 words) {
  StoreHostWord(record->bytes, words.low);
  StoreHostWord(record->bytes + 8, words.high);
}

// a := a op b beyond the binary paths' range (out_of_range), else by
// decNumber under a fresh decimal128 context; out of line: inlined, its
// numbers, context and records would widen the frame of every call, and in
// a hardened build bring the stack check into it.
template <bool out_of_range(const Finite&, const Finite&, decimal128*)>
__attribute__((noinline)) void ApplyBeyondRange(Operation operation,
                                                Decfloat34* a,
                                                const Decfloat34* b) {
  const decimal128 left_record = LoadDecimal128(a);
  const decimal128 right_record = LoadDecimal128(b);
  Finite left_value, right_value;
  decimal128 decided;
  if (numvale::decimal::DecodeDecimal128(left_record, &left_value) &&
      numvale::decimal::DecodeDecimal128(right_record, &right_value) &&
      out_of_range(left_value, right_value, &decided)) {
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

// The order of two finite records that the fields leave open (equal
// adjusted exponents, different exponents), on their coefficients aligned.
// Infinities and NaNs never come here, so both decode.
int32_t CompareDecoded(Words128 left, Words128 right) {
  Finite left_value, right_value;
  dpd::DecodeDecimal128(left.high, left.low, &left_value);
  dpd::DecodeDecimal128(right.high, right.low, &right_value);
  return CompareFinite(left_value, right_value);
}

// The same out of line, for 32-bit targets: there the decoding's wide
// multiplications would widen the frame of every comparison and, in a
// hardened build, bring the stack check into it. Where a 64-bit
// multiplication is one instruction, the decoding inline costs less than
// the call (and this one is unused).
[[maybe_unused]] __attribute__((noinline)) int32_t CompareDecodedOutOfLine(
    Words128 left, Words128 right) {
  return CompareDecoded(left, right);
}

// decimal64's, out of line on every target: inlined, it measured slower
// on 64-bit ones too.
__attribute__((noinline)) int32_t CompareDecoded(uint64_t left,
                                                 uint64_t right) {
  Finite left_value, right_value;
  dpd::DecodeDecimal64(left, &left_value);
  dpd::DecodeDecimal64(right, &right_value);
  return CompareFinite(left_value, right_value);
}

// a := a op b: decided on the fields, by the binary path, or beyond its
// range. The paths are template arguments so that they are compiled into
// each export.
template <bool special(Words128, Words128, Words128*),
          bool fast(const Finite&, const Finite&, Finite*),
          bool out_of_range(const Finite&, const Finite&, decimal128*)>
void Apply(Operation operation, Decfloat34* a, const Decfloat34* b) {
  const Words128 left = Load(a), right = Load(b);
  Words128 decided;
  if (__builtin_expect(special(left, right, &decided), 0)) {
    Store(a, decided);
    return;
  }
  Finite left_value, right_value, result_value;
  // Expected to apply: without the hint GCC (-O3) compiles the encoding as
  // code it expects to run seldom, with division instructions.
  if (__builtin_expect(
          dpd::DecodeDecimal128(left.high, left.low, &left_value) &&
              dpd::DecodeDecimal128(right.high, right.low, &right_value) &&
              fast(left_value, right_value, &result_value),
          1)) {
    Words128 result;
    dpd::EncodeDecimal128(result_value, &result.high, &result.low);
    Store(a, result);
    return;
  }
  ApplyBeyondRange<out_of_range>(operation, a, b);
}

// a := a + b in nine-digit groups (decimal/digit_groups.h), else as Apply.
// (Both this and DivideInGroups are unused where a 64-bit division is one
// instruction.)
[[maybe_unused]] void AddInGroups(Decfloat34* a, const Decfloat34* b) {
  const Words128 left = Load(a), right = Load(b);
  Words128 decided;
  if (__builtin_expect(AddSpecial(left, right, &decided), 0)) {
    Store(a, decided);
    return;
  }
  numvale::decimal::GroupedFinite x, y, sum;
  if (__builtin_expect(dpd::DecodeGroups128(left.high, left.low, x.group,
                                            &x.exponent, &x.negative) &&
                           dpd::DecodeGroups128(right.high, right.low, y.group,
                                                &y.exponent, &y.negative) &&
                           numvale::decimal::AddGrouped(x, y, &sum),
                       1)) {
    Words128 result;
    if (sum.group[2] == 0 && sum.group[3] == 0) {
      // At most 18 digits, as most sums: the two zero groups' encoding is
      // compiled to constants.
      const uint32_t two[dpd::kGroups] = {sum.group[0], sum.group[1], 0, 0};
      dpd::EncodeGroups128(two, sum.exponent, sum.negative, &result.high,
                           &result.low);
    } else {
      dpd::EncodeGroups128(sum.group, sum.exponent, sum.negative, &result.high,
                           &result.low);
    }
    Store(a, result);
    return;
  }
  ApplyBeyondRange<AddOutOfRange>(decNumberAdd, a, b);
}

// a := a / b, the exact quotient shortened in nine-digit groups
// (decimal/digit_groups.h), else as Apply.
[[maybe_unused]] void DivideInGroups(Decfloat34* a, const Decfloat34* b) {
  const Words128 left = Load(a), right = Load(b);
  Words128 decided;
  if (__builtin_expect(DivideSpecial(left, right, &decided), 0)) {
    Store(a, decided);
    return;
  }
  Finite x, y;
  numvale::decimal::GroupedFinite quotient;
  if (__builtin_expect(dpd::DecodeDecimal128(left.high, left.low, &x) &&
                           dpd::DecodeDecimal128(right.high, right.low, &y) &&
                           numvale::decimal::DivideGrouped(x, y, &quotient),
                       1)) {
    Words128 result;
    dpd::EncodeGroups128(quotient.group, quotient.exponent, quotient.negative,
                         &result.high, &result.low);
    Store(a, result);
    return;
  }
  ApplyBeyondRange<DivideOutOfRange>(decNumberDivide, a, b);
}

}  // namespace

extern "C" {

int32_t NUMVALE_CALL Decfloat34Add(Decfloat34* a, const Decfloat34* b) {
  // Binary coefficients where a 64-bit division is one instruction, digit
  // groups in 32-bit words elsewhere.
  if constexpr (numvale::wide::kNativeDivide64) {
    Apply<AddSpecial, AddFinite, AddOutOfRange>(decNumberAdd, a, b);
  } else {
    AddInGroups(a, b);
  }
  return 0;
}

int32_t NUMVALE_CALL Decfloat34Div(Decfloat34* a, const Decfloat34* b) {
  if constexpr (numvale::wide::kNativeDivide64) {
    Apply<DivideSpecial, DivideFinite, DivideOutOfRange>(decNumberDivide, a, b);
  } else {
    DivideInGroups(a, b);
  }
  return 0;
}

int32_t NUMVALE_CALL Decfloat34Compare(const Decfloat34* a,
                                       const Decfloat34* b) {
  const Words128 left = Load(a), right = Load(b);
  int32_t decided;
  if (CompareRecords(left, right, &decided)) return decided;
  if constexpr (numvale::wide::kNativeDivide64) {
    return CompareDecoded(left, right);
  } else {
    return CompareDecodedOutOfLine(left, right);
  }
}

int32_t NUMVALE_CALL Decimal64Compare(const Decimal64* left,
                                      const Decimal64* right) {
  const uint64_t left_word = HostWord(left->bytes),
                 right_word = HostWord(right->bytes);
  int32_t decided;
  if (CompareRecords(left_word, right_word, &decided)) return decided;
  return CompareDecoded(left_word, right_word);
}

}  // extern "C"
