// The exports' decNumber call sequences, tests/decnumber_oracle.h, in a
// shared library of their own as every implementation is.
#include "decnumber_calls.h"

#include "decnumber_oracle.h"

namespace calls = numvale::decnumber;

extern "C" {

// The prefix keeps this symbol distinct from the library's own Decfloat34Zero, while the signature
// must match it: the benchmark's tables take their pointer types from the exports.
Decfloat34* DecNumberDecfloat34Zero(Decfloat34* result) {
  return calls::Decfloat34Zero(result);
}

Decfloat34* DecNumberDecfloat34FromUInt32(Decfloat34* result, uint32_t value) {
  return calls::Decfloat34FromUInt32(result, value);
}

uint32_t DecNumberDecfloat34FromString(Decfloat34* result, const char* text) {
  return calls::Decfloat34FromString(result, text);
}

// No buffer length is passed, so the caller must supply room for the longest text; the benchmark
// gives 64 bytes.
int32_t DecNumberDecfloat34ToString(const Decfloat34* value, char* text) {
  return calls::Decfloat34ToString(value, text);
}

int32_t DecNumberDecfloat16ToDecfloat34(Decfloat34* result,
                                        const Decfloat16* value) {
  return calls::Decfloat16ToDecfloat34(result, value);
}

// The first operand also receives the result, so the benchmark passes a fresh copy of it on each
// call.
int32_t DecNumberDecfloat34Add(Decfloat34* a, const Decfloat34* b) {
  return calls::Decfloat34Add(a, b);
}

int32_t DecNumberDecfloat34Div(Decfloat34* a, const Decfloat34* b) {
  return calls::Decfloat34Div(a, b);
}

int32_t DecNumberDecfloat34Compare(const Decfloat34* a, const Decfloat34* b) {
  return calls::Decfloat34Compare(a, b);
}

// Here the right operand is the one overwritten, so its buffer must hold any sum, not just its own
// text.
char* DecNumberDecimalAdd(const char* left, char* right) {
  return calls::DecimalAdd(left, right);
}

int32_t DecNumberDecimalCompare(const char* left, const char* right) {
  return calls::DecimalCompare(left, right);
}

int32_t DecNumberDecimal64Compare(const Decimal64* left,
                                  const Decimal64* right) {
  return calls::Decimal64Compare(left, right);
}

}  // extern "C"
