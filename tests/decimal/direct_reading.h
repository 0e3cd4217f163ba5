// decNumber reading and printing on its own, linked into the test program
// from the library's decNumber build: what the text exports give when
// decNumber reads a whole text directly, and decNumber's own rendering of a
// record. The oracle against which the exports' shortened reading of long
// texts, and their printing of NaNs, are checked.
#ifndef NUMVALE_TESTS_DECIMAL_DIRECT_READING_H_
#define NUMVALE_TESTS_DECIMAL_DIRECT_READING_H_

#include <cstdint>
#include <string>

#include "decimal/decnumber.h"
#include "support.h"

namespace numvale::test {

inline decContext DirectContext() {
  decContext context;
  decContextDefault(&context, DEC_INIT_DECIMAL128);
  return context;
}

struct Reading {
  ::Decfloat34 record;
  uint32_t status;
};

// decNumberFromString on the whole text under the decimal128 context, then
// decimal128FromNumber: Decfloat34FromString as decNumber alone does it.
inline Reading DirectReading(const std::string& text) {
  decContext context = DirectContext();
  decNumber number;
  decNumberFromString(&number, text.c_str(), &context);
  decimal128 encoded;
  decimal128FromNumber(&encoded, &number, &context);
  Reading reading;
  CopyAcrossByteOrder(&reading.record, encoded);
  reading.status = context.status;
  return reading;
}

// Both texts read by decimal128FromString on the whole text, then added and
// printed in engineering form, or compared: DecimalAdd and DecimalCompare
// as decNumber alone does them.
inline void DirectOperands(const std::string& left, const std::string& right,
                           decContext* context, decNumber* a, decNumber* b) {
  decimal128 left_record, right_record;
  decimal128FromString(&left_record, left.c_str(), context);
  decimal128FromString(&right_record, right.c_str(), context);
  decimal128ToNumber(&left_record, a);
  decimal128ToNumber(&right_record, b);
}

inline std::string DirectSum(const std::string& left,
                             const std::string& right) {
  decContext context = DirectContext();
  decNumber a, b, sum;
  DirectOperands(left, right, &context, &a, &b);
  decNumberAdd(&sum, &a, &b, &context);
  char text[DECIMAL128_String];
  decNumberToEngString(&sum, text);
  return text;
}

inline int32_t DirectOrder(const std::string& left, const std::string& right) {
  decContext context = DirectContext();
  decNumber a, b, order;
  DirectOperands(left, right, &context, &a, &b);
  decNumberCompare(&order, &a, &b, &context);
  return decNumberToInt32(&order, &context);
}

// decimal128ToString of the record, with a NaN's exponent-continuation bits
// 110 .. 113 cleared first (that function would print NaN0 for a zero
// payload when one is set, where everywhere else a NaN ignores those bits):
// Decfloat34ToString as decNumber's calls do it.
inline std::string DirectScientificText(const ::Decfloat34& record) {
  ::Decfloat34 masked = record;
  if ((masked.bytes[15] & DECIMAL_NaN) == DECIMAL_NaN) {
    masked.bytes[13] &= 0x3F;
    masked.bytes[14] &= 0xFC;
  }
  decimal128 encoded;
  CopyAcrossByteOrder(&encoded, masked);
  char text[DECIMAL128_String];
  decimal128ToString(&encoded, text);
  return text;
}

// decNumber's scientific form of the number a record holds, which
// decimal128ToNumber decodes field by field.
inline std::string DirectText(const ::Decfloat34& record) {
  decimal128 encoded;
  CopyAcrossByteOrder(&encoded, record);
  decNumber number;
  decimal128ToNumber(&encoded, &number);
  char text[DECIMAL128_String];
  decNumberToString(&number, text);
  return text;
}

}  // namespace numvale::test

#endif  // NUMVALE_TESTS_DECIMAL_DIRECT_READING_H_
