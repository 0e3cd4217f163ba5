// decNumber's plain call sequences, which define what each decimal export
// gives: the records decoded by decimal128ToNumber (decimal64ToNumber),
// texts read by decNumberFromString or decimal128FromString, the operation
// under the decimal128 (decimal64) context, the result encoded by
// decimal128FromNumber or printed by decNumberToEngString. The oracle of
// every test against decNumber, of the fuzz targets and of the benchmark's
// "decnumber" rows; decNumber is linked in from the library's own build.
//
// The functions named after an export take its arguments and return what it
// returns, but for the three exports that return 0 (Decfloat34Add,
// Decfloat34Div, Decfloat16ToDecfloat34): those return decNumber's status
// word, which the export does not report. They live in their own namespace,
// so that a test's unqualified call still reaches the library's export; for
// the same reason their calls of each other are qualified (with records as
// arguments an unqualified call finds the export too).
#ifndef NUMVALE_TESTS_DECNUMBER_ORACLE_H_
#define NUMVALE_TESTS_DECNUMBER_ORACLE_H_

#include <cstdint>
#include <cstring>
#include <string>

#include "decimal/decnumber.h"
#include "support.h"

namespace numvale::decnumber {

inline decContext Decimal128Context() {
  decContext context;
  decContextDefault(&context, DEC_INIT_DECIMAL128);
  return context;
}

inline decContext Decimal64Context() {
  decContext context;
  decContextDefault(&context, DEC_INIT_DECIMAL64);
  return context;
}

inline decNumber Number(const ::Decfloat34& record) {
  decimal128 encoded;
  test::CopyAcrossByteOrder(&encoded, record);
  decNumber number;
  decimal128ToNumber(&encoded, &number);
  return number;
}

inline decNumber Number(const ::Decfloat16& record) {
  decimal64 encoded;
  test::CopyAcrossByteOrder(&encoded, record);
  decNumber number;
  decimal64ToNumber(&encoded, &number);
  return number;
}

inline void Encode(::Decfloat34* record, const decNumber& number,
                   decContext* context) {
  decimal128 encoded;
  decimal128FromNumber(&encoded, &number, context);
  test::CopyAcrossByteOrder(record, encoded);
}

// Both texts read into records, as DecimalAdd and DecimalCompare read them.
inline void ReadOperands(const char* left, const char* right,
                         decContext* context, decNumber* a, decNumber* b) {
  decimal128 left_record, right_record;
  decimal128FromString(&left_record, left, context);
  decimal128FromString(&right_record, right, context);
  decimal128ToNumber(&left_record, a);
  decimal128ToNumber(&right_record, b);
}

using Operation = decNumber* (*)(decNumber*, const decNumber*, const decNumber*,
                                 decContext*);

// a := a op b under the decimal128 context; decNumber's status.
inline uint32_t Apply(Operation operation, ::Decfloat34* a,
                      const ::Decfloat34* b) {
  decContext context = Decimal128Context();
  const decNumber left = Number(*a), right = Number(*b);
  decNumber result;
  operation(&result, &left, &right, &context);
  Encode(a, result, &context);
  return context.status;
}

// ---- The exports ----------------------------------------------------------

inline ::Decfloat34* Decfloat34Zero(::Decfloat34* result) {
  decContext context = Decimal128Context();
  decNumber zero;
  decNumberZero(&zero);
  Encode(result, zero, &context);
  return result;
}

inline ::Decfloat34* Decfloat34FromUInt32(::Decfloat34* result,
                                          uint32_t value) {
  decContext context = Decimal128Context();
  decNumber number;
  decNumberFromUInt32(&number, value);
  Encode(result, number, &context);
  return result;
}

// The whole text, however long, read by decNumberFromString.
inline uint32_t Decfloat34FromString(::Decfloat34* result, const char* text) {
  decContext context = Decimal128Context();
  decNumber number;
  decNumberFromString(&number, text, &context);
  Encode(result, number, &context);
  return context.status;
}

// decimal128ToString, with a NaN's exponent-continuation bits 110 .. 113
// cleared first: that function would print NaN0 for a zero payload when one
// is set, where everywhere else a NaN ignores those bits.
inline int32_t Decfloat34ToString(const ::Decfloat34* value, char* text) {
  ::Decfloat34 masked = *value;
  if ((masked.bytes[15] & DECIMAL_NaN) == DECIMAL_NaN) {
    masked.bytes[13] &= 0x3F;
    masked.bytes[14] &= 0xFC;
  }
  decimal128 encoded;
  test::CopyAcrossByteOrder(&encoded, masked);
  decimal128ToString(&encoded, text);
  return static_cast<int32_t>(std::strlen(text));
}

inline int32_t Decfloat16ToDecfloat34(::Decfloat34* result,
                                      const ::Decfloat16* value) {
  decContext context = Decimal128Context();
  Encode(result, Number(*value), &context);
  return static_cast<int32_t>(context.status);
}

inline int32_t Decfloat34Add(::Decfloat34* a, const ::Decfloat34* b) {
  return static_cast<int32_t>(Apply(decNumberAdd, a, b));
}

inline int32_t Decfloat34Div(::Decfloat34* a, const ::Decfloat34* b) {
  return static_cast<int32_t>(Apply(decNumberDivide, a, b));
}

inline int32_t Decfloat34Compare(const ::Decfloat34* a, const ::Decfloat34* b) {
  decContext context = Decimal128Context();
  const decNumber left = Number(*a), right = Number(*b);
  decNumber order;
  decNumberCompare(&order, &left, &right, &context);
  return decNumberToInt32(&order, &context);
}

inline char* DecimalAdd(const char* left, char* right) {
  decContext context = Decimal128Context();
  decNumber a, b, sum;
  ReadOperands(left, right, &context, &a, &b);
  decNumberAdd(&sum, &a, &b, &context);
  decNumberToEngString(&sum, right);
  return right;
}

inline int32_t DecimalCompare(const char* left, const char* right) {
  decContext context = Decimal128Context();
  decNumber a, b, order;
  ReadOperands(left, right, &context, &a, &b);
  decNumberCompare(&order, &a, &b, &context);
  return decNumberToInt32(&order, &context);
}

inline int32_t Decimal64Compare(const ::Decimal64* left,
                                const ::Decimal64* right) {
  decContext context = Decimal64Context();
  const decNumber a = Number(*left), b = Number(*right);
  decNumber order;
  decNumberCompare(&order, &a, &b, &context);
  return decNumberToInt32(&order, &context);
}

// ---- The same as values, for tests ----------------------------------------

struct Reading {
  ::Decfloat34 record;
  uint32_t status;
};

inline Reading Read(const std::string& text) {
  Reading reading;
  reading.status =
      decnumber::Decfloat34FromString(&reading.record, text.c_str());
  return reading;
}

// A decimal64 record read from text, by decimal64FromString under the
// decimal64 context.
inline ::Decfloat16 Read64(const std::string& text) {
  decContext context = Decimal64Context();
  decimal64 encoded;
  decimal64FromString(&encoded, text.c_str(), &context);
  ::Decfloat16 record;
  test::CopyAcrossByteOrder(&record, encoded);
  return record;
}

inline ::Decfloat34 Add(::Decfloat34 a, const ::Decfloat34& b) {
  decnumber::Decfloat34Add(&a, &b);
  return a;
}

inline ::Decfloat34 Divide(::Decfloat34 a, const ::Decfloat34& b) {
  decnumber::Decfloat34Div(&a, &b);
  return a;
}

inline std::string ScientificText(const ::Decfloat34& record) {
  char text[DECIMAL128_String];
  decnumber::Decfloat34ToString(&record, text);
  return text;
}

inline std::string TextSum(const std::string& left, const std::string& right) {
  return test::SumInBuffer(decnumber::DecimalAdd, left, right);
}

inline int32_t TextOrder(const std::string& left, const std::string& right) {
  return decnumber::DecimalCompare(left.c_str(), right.c_str());
}

// decNumber's scientific form of the number a record holds, which
// decimal128ToNumber decodes field by field.
inline std::string NumberText(const ::Decfloat34& record) {
  const decNumber number = Number(record);
  char text[DECIMAL128_String];
  decNumberToString(&number, text);
  return text;
}

}  // namespace numvale::decnumber

#endif  // NUMVALE_TESTS_DECNUMBER_ORACLE_H_
