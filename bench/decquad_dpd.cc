/*
 * Carries out the decimal operations on decNumber's fixed-size types, which work on the encoded
 * value without unpacking it to a decNumber. Records are copied in by Load or Load64, and record
 * results are copied out by Store. Operations that can round or fail get a fresh context, and
 * those that return a status take it from there. Comparisons yield a decimal that is reduced to an
 * integer by its zero and sign tests.
 */
#include "decquad_dpd.h"

#include <cstring>

extern "C" {
#include "decDouble.h"
#include "decQuad.h"
}

namespace {

// Load, Load64 and Store copy the size of the decNumber type, so a record of another size would be
// overrun or only partly copied.
static_assert(sizeof(decQuad) == sizeof(Decfloat34), "decQuad is a record");
static_assert(sizeof(decDouble) == sizeof(Decfloat16), "decDouble is one");

// A fresh context per call, as the library has: nothing global.
decContext Context(int32_t kind) {
  decContext context;
  decContextDefault(&context, kind);
  return context;
}

decQuad Load(const Decfloat34* record) {
  decQuad quad;
  std::memcpy(&quad, record, sizeof quad);
  return quad;
}

void Store(Decfloat34* record, const decQuad& quad) {
  std::memcpy(record, &quad, sizeof quad);
}

decDouble Load64(const Decfloat16* record) {
  decDouble value;
  std::memcpy(&value, record, sizeof value);
  return value;
}

// -1, 0 or 1 from decQuadCompare's result (a NaN, for unordered operands,
// counts as 1).
int32_t Order(const decQuad& order) {
  // The comparison result is itself a decQuad holding -1, 0 or 1, so testing for zero and then the
  // sign is enough, with no conversion to an integer.
  if (decQuadIsZero(&order)) return 0;
  return decQuadIsSigned(&order) ? -1 : 1;
}

}  // namespace

extern "C" {

Decfloat34* DecQuadDecfloat34Zero(Decfloat34* result) {
  decQuad zero;
  decQuadZero(&zero);
  Store(result, zero);
  return result;
}

Decfloat34* DecQuadDecfloat34FromUInt32(Decfloat34* result, uint32_t value) {
  decQuad quad;
  // Takes no context because the conversion is exact: a uint32_t has at most 10 digits and a
  // decQuad holds 34.
  decQuadFromUInt32(&quad, value);
  Store(result, quad);
  return result;
}

uint32_t DecQuadDecfloat34FromString(Decfloat34* result, const char* text) {
  decContext context = Context(DEC_INIT_DECQUAD);
  decQuad quad;
  // A text with more than 34 digits is rounded here, and the status returned below records it as
  // inexact.
  decQuadFromString(&quad, text, &context);
  Store(result, quad);
  return context.status;
}

int32_t DecQuadDecfloat34ToString(const Decfloat34* value, char* text) {
  const decQuad quad = Load(value);
  decQuadToString(&quad, text);
  return static_cast<int32_t>(std::strlen(text));
}

int32_t DecQuadDecfloat16ToDecfloat34(Decfloat34* result,
                                      const Decfloat16* value) {
  const decDouble narrow = Load64(value);
  decQuad wide;
  // Each decDouble value fits a decQuad exactly, so no context is needed and the function returns
  // a constant 0.
  decDoubleToWider(&narrow, &wide);
  Store(result, wide);
  return 0;
}

int32_t DecQuadDecfloat34Add(Decfloat34* a, const Decfloat34* b) {
  decContext context = Context(DEC_INIT_DECQUAD);
  // Both operands are copies, so storing the sum in a cannot disturb b even when the two are the
  // same record.
  const decQuad x = Load(a), y = Load(b);
  decQuad sum;
  decQuadAdd(&sum, &x, &y, &context);
  Store(a, sum);
  return static_cast<int32_t>(context.status);
}

int32_t DecQuadDecfloat34Div(Decfloat34* a, const Decfloat34* b) {
  decContext context = Context(DEC_INIT_DECQUAD);
  const decQuad x = Load(a), y = Load(b);
  decQuad quotient;
  decQuadDivide(&quotient, &x, &y, &context);
  Store(a, quotient);
  return static_cast<int32_t>(context.status);
}

int32_t DecQuadDecfloat34Compare(const Decfloat34* a, const Decfloat34* b) {
  decContext context = Context(DEC_INIT_DECQUAD);
  const decQuad x = Load(a), y = Load(b);
  decQuad order;
  decQuadCompare(&order, &x, &y, &context);
  return Order(order);
}

char* DecQuadDecimalAdd(const char* left, char* right) {
  decContext context = Context(DEC_INIT_DECQUAD);
  decQuad x, y, sum;
  // One context serves both readings and the addition. Its status is dropped, since the function
  // returns only the text.
  decQuadFromString(&x, left, &context);
  decQuadFromString(&y, right, &context);
  decQuadAdd(&sum, &x, &y, &context);
  // Written last because right is also an input: its text must have been read before the sum
  // overwrites it.
  decQuadToEngString(&sum, right);
  return right;
}

int32_t DecQuadDecimalCompare(const char* left, const char* right) {
  decContext context = Context(DEC_INIT_DECQUAD);
  decQuad x, y, order;
  decQuadFromString(&x, left, &context);
  decQuadFromString(&y, right, &context);
  decQuadCompare(&order, &x, &y, &context);
  return Order(order);
}

int32_t DecQuadDecimal64Compare(const Decimal64* a, const Decimal64* b) {
  decContext context = Context(DEC_INIT_DECDOUBLE);
  const decDouble x = Load64(a), y = Load64(b);
  decDouble order;
  decDoubleCompare(&order, &x, &y, &context);
  // The same zero and sign tests as in Order, repeated because Order takes a decQuad and this
  // result is a decDouble.
  if (decDoubleIsZero(&order)) return 0;
  return decDoubleIsSigned(&order) ? -1 : 1;
}

}  // extern "C"
