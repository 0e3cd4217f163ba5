// Addition and comparison of decimal texts.
//
// Each text is read to the number Decfloat34FromString makes of it (rounded to
// 34 digits, brought into range, invalid text a quiet NaN) before any
// arithmetic, the left text first; both are read before the right buffer is
// written, so one buffer may be both arguments. Texts that read exactly are
// ordered, and on 64-bit targets added when the sum is exact, without
// decNumber (exact_text.h), with the same results.
#include "decimal/context.h"
#include "decimal/exact_text.h"
#include "decimal/long_text.h"

using numvale::decimal::AddExactTexts;
using numvale::decimal::CompareExactTexts;
using numvale::decimal::Decimal128Context;
using numvale::decimal::ExactSum;
using numvale::decimal::ExactText;
using numvale::decimal::ReadExactText;
using numvale::decimal::ShortenLongText;
using numvale::decimal::ShortText;

namespace {

// Reads both texts under the operation's context, which gathers the
// conversions' conditions. decNumberFromString under the decimal128 context
// rounds and brings the value into range exactly as decimal128FromString
// does, so the number is the one that record would decode to, without the
// encoding and decoding between.
void ReadOperands(const char* left_text, const char* right_text,
                  decContext* context, decNumber* left, decNumber* right) {
  ShortText left_room, right_room;
  decNumberFromString(left, ShortenLongText(left_text, &left_room), context);
  decNumberFromString(right, ShortenLongText(right_text, &right_room), context);
}

void WriteEngineeringDigits(const char* digits, int32_t count, int32_t exponent,
                            bool zero, char* out);

// The engineering form of a number, byte for byte as decNumberToEngString
// writes it. That function finds each digit by repeated subtraction, whose
// branches follow the digits and mispredict on random ones; here the digits
// come out of decNumberGetBCD, whose loop does not depend on them, and the
// layout is decNumberToEngString's, step for step.
void WriteEngineering(const decNumber* number, char* text) {
  char* out = text;
  if (decNumberIsNegative(number)) *out++ = '-';
  if (decNumberIsInfinite(number)) {
    std::memcpy(out, "Infinity", sizeof "Infinity");
    return;
  }
  if (decNumberIsNaN(number)) {
    if (decNumberIsSNaN(number)) *out++ = 's';
    std::memcpy(out, "NaN", 3);
    out += 3;
    // A zero payload is not written; any other is written as an integer.
    // (decNumberIsZero is false for every NaN.)
    if (number->exponent != 0 || (number->digits == 1 && number->lsu[0] == 0)) {
      *out = '\0';
      return;
    }
  }

  const int32_t count = number->digits;
  uint8_t digits[DECNUMDIGITS];
  decNumberGetBCD(number, digits);
  char characters[DECNUMDIGITS];
  for (int32_t i = 0; i < count; ++i)
    characters[i] = static_cast<char>(digits[i] + '0');
  WriteEngineeringDigits(characters, count, number->exponent,
                         decNumberIsZero(number), out);
}

// The layout of decNumberToEngString for the count digits of a finite
// number (or of a NaN's payload, with exponent 0), after its sign.
void WriteEngineeringDigits(const char* digits, int32_t count, int32_t exponent,
                            bool zero, char* out) {
  int32_t before_point = count + exponent;  // digits before the full stop
  int32_t shown_exponent = 0;               // 0: no exponent part
  if (exponent > 0 || before_point < -5) {
    shown_exponent = exponent + count - 1;
    before_point = 1;
    // Down to a multiple of three, moving as many digits before the point;
    // a zero keeps its one digit and moves the point the other way.
    const int32_t excess = (shown_exponent % 3 + 3) % 3;
    shown_exponent -= excess;
    if (!zero) {
      before_point += excess;
    } else if (excess != 0) {
      shown_exponent += 3;
      before_point = excess - 2;
    }
  }

  if (before_point <= 0) {  // 0.000ddd
    *out++ = '0';
    *out++ = '.';
    std::memset(out, '0', static_cast<size_t>(-before_point));
    out += -before_point;
    std::memcpy(out, digits, static_cast<size_t>(count));
    out += count;
  } else if (before_point < count) {  // ddd.ddd
    std::memcpy(out, digits, static_cast<size_t>(before_point));
    out += before_point;
    *out++ = '.';
    std::memcpy(out, digits + before_point,
                static_cast<size_t>(count - before_point));
    out += count - before_point;
  } else {  // ddd, or ddd00 padded up to the exponent's multiple of three
    std::memcpy(out, digits, static_cast<size_t>(count));
    out += count;
    std::memset(out, '0', static_cast<size_t>(before_point - count));
    out += before_point - count;
  }

  if (shown_exponent != 0) {
    *out++ = 'E';
    *out++ = shown_exponent < 0 ? '-' : '+';
    uint32_t magnitude = static_cast<uint32_t>(
        shown_exponent < 0 ? -shown_exponent : shown_exponent);
    char reversed[10];
    int length = 0;
    do {
      reversed[length++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    while (length > 0) *out++ = reversed[--length];
  }
  *out = '\0';
}

}  // namespace

extern "C" {

char* NUMVALE_CALL DecimalAdd(const char* left, char* right) {
  ExactText exact_left, exact_right;
  ExactSum exact_sum;
  // On 32-bit targets the sum in 64 bits, and the reading of a long
  // coefficient up to the digit where it gives up, cost more than the
  // short sums gain (measured in the 32-bit DLL), so the attempt is left to
  // 64-bit ones.
  if (sizeof(void*) == 8 &&
      ReadExactText(left, &exact_left, numvale::decimal::kSumDigits) &&
      ReadExactText(right, &exact_right, numvale::decimal::kSumDigits) &&
      AddExactTexts(exact_left, exact_right, &exact_sum)) {
    char* out = right;
    if (exact_sum.negative) *out++ = '-';
    WriteEngineeringDigits(exact_sum.digits, exact_sum.count,
                           exact_sum.exponent, exact_sum.zero, out);
    return right;
  }
  decContext context = Decimal128Context();
  decNumber a, b, sum;
  ReadOperands(left, right, &context, &a, &b);
  decNumberAdd(&sum, &a, &b, &context);
  WriteEngineering(&sum, right);
  return right;
}

int32_t NUMVALE_CALL DecimalCompare(const char* left, const char* right) {
  ExactText exact_left, exact_right;
  if (ReadExactText(left, &exact_left) && ReadExactText(right, &exact_right)) {
    return CompareExactTexts(exact_left, exact_right);
  }
  decContext context = Decimal128Context();
  decNumber a, b, order;
  ReadOperands(left, right, &context, &a, &b);
  decNumberCompare(&order, &a, &b, &context);
  return decNumberToInt32(&order, &context);
}

}  // extern "C"
