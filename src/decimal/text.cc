// Addition and comparison of decimal texts, and comparison of decimal64
// records.
//
// Each text is read into a decimal128 record exactly as Decfloat34FromString
// reads it (rounded to 34 digits, brought into range, invalid text a quiet
// NaN) before any arithmetic, the left text first; both are read before the
// right buffer is written, so one buffer may be both arguments.
#include "decimal/context.h"
#include "decimal/long_text.h"

using numvale::decimal::Decimal128Context;
using numvale::decimal::Decimal64Context;
using numvale::decimal::LoadDecimal64;
using numvale::decimal::ShortenLongText;
using numvale::decimal::ShortText;

namespace {

// Reads both texts under the operation's context, which gathers the
// conversions' conditions.
void ReadOperands(const char* left_text, const char* right_text,
                  decContext* context, decNumber* left, decNumber* right) {
  decimal128 left_record, right_record;
  ShortText left_room, right_room;
  decimal128FromString(&left_record, ShortenLongText(left_text, &left_room),
                       context);
  decimal128FromString(&right_record, ShortenLongText(right_text, &right_room),
                       context);
  decimal128ToNumber(&left_record, left);
  decimal128ToNumber(&right_record, right);
}

}  // namespace

extern "C" {

char* NUMVALE_CALL DecimalAdd(const char* left, char* right) {
  decContext context = Decimal128Context();
  decNumber a, b, sum;
  ReadOperands(left, right, &context, &a, &b);
  decNumberAdd(&sum, &a, &b, &context);
  decNumberToEngString(&sum, right);
  return right;
}

int32_t NUMVALE_CALL DecimalCompare(const char* left, const char* right) {
  decContext context = Decimal128Context();
  decNumber a, b, order;
  ReadOperands(left, right, &context, &a, &b);
  decNumberCompare(&order, &a, &b, &context);
  return decNumberToInt32(&order, &context);
}

int32_t NUMVALE_CALL Decimal64Compare(const Decimal64* left,
                                      const Decimal64* right) {
  decContext context = Decimal64Context();
  const decimal64 left_record = LoadDecimal64(left);
  const decimal64 right_record = LoadDecimal64(right);
  decNumber a, b, order;
  decimal64ToNumber(&left_record, &a);
  decimal64ToNumber(&right_record, &b);
  decNumberCompare(&order, &a, &b, &context);
  return decNumberToInt32(&order, &context);
}

}  // extern "C"
