/*
 * Carries out each decimal operation through decNumber's general number type. A record's bytes are
 * copied into a decimal128 or decimal64, unpacked to a decNumber, worked on, and for record
 * results packed and copied back. Apply is the shared path of add and divide, and ReadTexts that
 * of the two text operations. Each function that needs a context makes its own, so no status
 * carries over from one call to the next.
 */
#include "decnumber_calls.h"

#include <cstring>

#include "decimal/decnumber.h"

namespace {

// Sets 34 digits of precision and no traps, so an error shows up as a bit in the status word and
// does not raise a signal.
decContext Context128() {
  decContext context;
  decContextDefault(&context, DEC_INIT_DECIMAL128);
  return context;
}

decimal128 Load(const Decfloat34* record) {
  // The bytes are copied rather than the pointer cast, so the record needs no particular alignment
  // and no aliasing rule is broken.
  decimal128 d;
  std::memcpy(&d, record, sizeof d);
  return d;
}

void Store(Decfloat34* record, const decimal128& d) {
  std::memcpy(record, &d, sizeof d);
}

void Encode(Decfloat34* record, const decNumber& number, decContext* context) {
  decimal128 encoded;
  // Packing can itself round or overflow and adds its flags to the context, so callers that return
  // the status must read it after this.
  decimal128FromNumber(&encoded, &number, context);
  Store(record, encoded);
}

// The operation is a template argument, so each instantiation names its decNumber function
// directly and no pointer is passed at run time.
template <decNumber* (*kOperation)(decNumber*, const decNumber*,
                                   const decNumber*, decContext*)>
int32_t Apply(Decfloat34* a, const Decfloat34* b) {
  decContext context = Context128();
  // Both operands are copied before a is written, so a and b may be the same record.
  const decimal128 left_record = Load(a), right_record = Load(b);
  decNumber left, right, result;
  decimal128ToNumber(&left_record, &left);
  decimal128ToNumber(&right_record, &right);
  kOperation(&result, &left, &right, &context);
  Encode(a, result, &context);
  return static_cast<int32_t>(context.status);
}

void ReadTexts(const char* left_text, const char* right_text,
               decContext* context, decNumber* left, decNumber* right) {
  // Going through decimal128 rounds each text to 34 digits before the operation: a 40-digit
  // operand is rounded first, and the sum or comparison sees the rounded value.
  decimal128 left_record, right_record;
  decimal128FromString(&left_record, left_text, context);
  decimal128FromString(&right_record, right_text, context);
  decimal128ToNumber(&left_record, left);
  decimal128ToNumber(&right_record, right);
}

}  // namespace

extern "C" {

Decfloat34* DecNumberDecfloat34Zero(Decfloat34* result) {
  decContext context = Context128();
  decNumber zero;
  decNumberZero(&zero);
  Encode(result, zero, &context);
  return result;
}

Decfloat34* DecNumberDecfloat34FromUInt32(Decfloat34* result, uint32_t value) {
  decContext context = Context128();
  decNumber number;
  decNumberFromUInt32(&number, value);
  Encode(result, number, &context);
  return result;
}

uint32_t DecNumberDecfloat34FromString(Decfloat34* result, const char* text) {
  decContext context = Context128();
  decNumber number;
  decNumberFromString(&number, text, &context);
  Encode(result, number, &context);
  return context.status;
}

int32_t DecNumberDecfloat34ToString(const Decfloat34* value, char* text) {
  const decimal128 encoded = Load(value);
  // Formats straight from the packed form, so neither a decNumber nor a context is needed. The
  // returned length leaves out the NUL.
  decimal128ToString(&encoded, text);
  return static_cast<int32_t>(std::strlen(text));
}

int32_t DecNumberDecfloat16ToDecfloat34(Decfloat34* result,
                                        const Decfloat16* value) {
  decimal64 narrow;
  std::memcpy(&narrow, value, sizeof narrow);
  decNumber number;
  decimal64ToNumber(&narrow, &number);
  decContext context = Context128();
  Encode(result, number, &context);
  // A decimal64 has at most 16 digits and a smaller exponent range, so widening is exact and there
  // is no status to report.
  return 0;
}

int32_t DecNumberDecfloat34Add(Decfloat34* a, const Decfloat34* b) {
  return Apply<decNumberAdd>(a, b);
}

int32_t DecNumberDecfloat34Div(Decfloat34* a, const Decfloat34* b) {
  return Apply<decNumberDivide>(a, b);
}

int32_t DecNumberDecfloat34Compare(const Decfloat34* a, const Decfloat34* b) {
  decContext context = Context128();
  const decimal128 left_record = Load(a), right_record = Load(b);
  decNumber left, right, order;
  decimal128ToNumber(&left_record, &left);
  decimal128ToNumber(&right_record, &right);
  decNumberCompare(&order, &left, &right, &context);
  return decNumberToInt32(&order, &context);
}

char* DecNumberDecimalAdd(const char* left, char* right) {
  decContext context = Context128();
  decNumber a, b, sum;
  ReadTexts(left, right, &context, &a, &b);
  decNumberAdd(&sum, &a, &b, &context);
  // The sum replaces the right operand's text, which has been read by now. The buffer must have
  // room for the result, which can be longer than either input.
  decNumberToEngString(&sum, right);
  return right;
}

int32_t DecNumberDecimalCompare(const char* left, const char* right) {
  decContext context = Context128();
  decNumber a, b, order;
  ReadTexts(left, right, &context, &a, &b);
  decNumberCompare(&order, &a, &b, &context);
  return decNumberToInt32(&order, &context);
}

int32_t DecNumberDecimal64Compare(const Decimal64* left,
                                  const Decimal64* right) {
  decContext context;
  // Uses the decimal64 settings to match the operands, unlike the other functions here.
  decContextDefault(&context, DEC_INIT_DECIMAL64);
  decimal64 left_record, right_record;
  std::memcpy(&left_record, left, sizeof left_record);
  std::memcpy(&right_record, right, sizeof right_record);
  decNumber a, b, order;
  decimal64ToNumber(&left_record, &a);
  decimal64ToNumber(&right_record, &b);
  decNumberCompare(&order, &a, &b, &context);
  return decNumberToInt32(&order, &context);
}

}  // extern "C"
