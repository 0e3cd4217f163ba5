// Addition and comparison of decimal texts.
//
// Each text is read to the number Decfloat34FromString makes of it (rounded to
// 34 digits, brought into range, invalid text a quiet NaN) before any
// arithmetic, the left text first; both are read before the right buffer is
// written, so one buffer may be both arguments. Texts that read exactly are
// ordered (where they stand, when they have at most 34 digits), and added,
// without decNumber, with the same results: where a
// 64-bit division is one instruction, in 64 bits when the sum is exact
// (exact_text.h), else on binary coefficients as Decfloat34Add adds records
// (fast_paths.h); elsewhere in nine-digit groups as Decfloat34Add adds them
// there (digit_groups.h). So are infinities and NaNs with such texts
// (special_text.h).
#include "decimal/context.h"
#include "decimal/digit_groups.h"
#include "decimal/exact_text.h"
#include "decimal/fast_paths.h"
#include "decimal/long_text.h"
#include "decimal/special_text.h"
#include "decimal/text_layout.h"
#include "wide/digits.h"

using numvale::decimal::AddExactTexts;
using numvale::decimal::AddFinite;
using numvale::decimal::AddSpecialTexts;
using numvale::decimal::CompareExactTextViews;
using numvale::decimal::CompareSpecialTexts;
using numvale::decimal::Decimal128Context;
using numvale::decimal::DigitCount;
using numvale::decimal::DivSmall;
using numvale::decimal::ExactSum;
using numvale::decimal::ExactText;
using numvale::decimal::ExactTextView;
using numvale::decimal::Finite;
using numvale::decimal::GroupedFinite;
using numvale::decimal::IsZero;
using numvale::decimal::MulWide;
using numvale::decimal::ReadExactText;
using numvale::decimal::ReadExactTextView;
using numvale::decimal::ReadRestOfExactText;
using numvale::decimal::ShortenLongText;
using numvale::decimal::ShortText;
using numvale::decimal::U128;
using numvale::decimal::ViewOfExactText;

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
  const numvale::decimal::TextLayout layout =
      numvale::decimal::EngineeringLayout(count, exponent, zero);
  const int32_t before_point = layout.before_point;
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

  if (layout.shown_exponent != 0) {
    out = numvale::decimal::WriteExponent(layout.shown_exponent, out);
  }
  *out = '\0';
}

// The coefficient of a text that reads exactly.
U128 CoefficientOf(const ExactText& text) {
  constexpr int32_t kLow = 16;  // digits of the low part
  if (text.count <= kLow) {
    return U128{numvale::wide::DigitsValue(text.Digits(), text.count), 0};
  }
  const uint64_t high =
      numvale::wide::DigitsValue(text.Digits(), text.count - kLow);
  const uint64_t low =
      numvale::wide::DigitsValue(text.Digits() + text.count - kLow, kLow);
  const U128 scaled = MulWide(high, 10000000000000000u);
  const uint64_t sum = scaled.lo + low;
  return U128{sum, scaled.hi + (sum < low ? 1u : 0u)};
}

// The number decNumber reads from a text that reads exactly (the reader
// has brought its exponent into range). (Unused where a 64-bit division is
// no single instruction, as WriteFiniteEngineering is; ExactTextGroups and
// WriteGroupedEngineering are unused where it is one.)
[[maybe_unused]] void ExactTextValue(const ExactText& text, Finite* value) {
  value->coefficient = CoefficientOf(text);
  value->exponent = static_cast<int32_t>(text.exponent);
  value->negative = text.negative;
}

// The engineering text of a finite value, as WriteEngineering writes the
// decNumber of the same value.
[[maybe_unused]] void WriteFiniteEngineering(const Finite& value, char* text) {
  char* out = text;
  if (value.negative) *out++ = '-';
  char digits[34];
  const int32_t count = DigitCount(value.coefficient);
  // Groups of nine digits from the last, each worked in 32 bits.
  U128 rest = value.coefficient;
  int32_t first = count;  // digits before the groups written
  while (first > 9) {
    uint32_t group;
    rest = DivSmall(rest, 1000000000u, &group);
    first -= 9;
    numvale::wide::WriteDigitsBefore(group, 9, digits + first + 9);
  }
  numvale::wide::WriteDigitsBefore(static_cast<uint32_t>(rest.lo), first,
                                   digits + first);
  WriteEngineeringDigits(digits, count, value.exponent,
                         IsZero(value.coefficient), out);
}

// ExactTextValue in nine-digit groups, each read in 32 bits.
[[maybe_unused]] void ExactTextGroups(const ExactText& text,
                                      GroupedFinite* value) {
  int32_t end = text.count;  // digits not yet in a group
  for (uint32_t& group : value->group) {
    const int32_t width = end < 9 ? end : 9;
    end -= width;
    group = numvale::wide::NineDigitsValue(text.Digits() + end, width);
  }
  value->exponent = static_cast<int32_t>(text.exponent);
  value->negative = text.negative;
}

// WriteFiniteEngineering for a value in nine-digit groups.
[[maybe_unused]] void WriteGroupedEngineering(const GroupedFinite& value,
                                              char* text) {
  char* out = text;
  if (value.negative) *out++ = '-';
  char digits[numvale::dpd::kGroups * 9];
  const int32_t count =
      numvale::decimal::GroupDigits(value.group, numvale::dpd::kGroups);
  const int32_t top = (count - 1) / 9;  // the group of the first digit
  char* end = digits + count;
  for (int32_t i = 0; i < top; ++i) {
    end = numvale::wide::WriteDigitsBefore(value.group[i], 9, end);
  }
  numvale::wide::WriteDigitsBefore(value.group[top], count - 9 * top, end);
  WriteEngineeringDigits(digits, count, value.exponent, value.group[top] == 0,
                         out);
}

// DecimalCompare of two texts of which one (the left when left_partial)
// was not read in place: rounded as it is read, from where its view
// stopped (rest, with the view's runs of the first 34 digits); special, or
// for decNumber (rest nullptr). The other one, if it counts, is read again
// in full. Out of line, so that the export's own frame holds none of these
// readers' arrays (nor, where the stack is guarded, the guard's check); the
// view's fields passed one by one, since a view passed whole went through
// memory in pieces that wider loads then waited for.
[[gnu::noinline]] int32_t CompareOtherTexts(const char* left, const char* right,
                                            bool left_partial, const char* rest,
                                            bool negative, const char* whole,
                                            int32_t whole_count,
                                            const char* fraction) {
  ExactText exact_left, exact_right;
  ExactText& exact_partial = left_partial ? exact_left : exact_right;
  ExactText& exact_other = left_partial ? exact_right : exact_left;
  // Its count and adjusted exponent are not read on.
  const ExactTextView partial{negative, 0, whole_count, whole,
                              fraction, 0, rest};
  if (rest != nullptr && ReadRestOfExactText(partial, &exact_partial) &&
      ReadExactText(left_partial ? right : left, &exact_other)) {
    return CompareExactTextViews(ViewOfExactText(exact_left),
                                 ViewOfExactText(exact_right));
  }
  int32_t decided;
  if (CompareSpecialTexts(left, right, &decided)) return decided;
  decContext context = Decimal128Context();
  decNumber a, b, order;
  ReadOperands(left, right, &context, &a, &b);
  decNumberCompare(&order, &a, &b, &context);
  return decNumberToInt32(&order, &context);
}

}  // namespace

extern "C" {

char* NUMVALE_CALL DecimalAdd(const char* left, char* right) {
  ExactText exact_left, exact_right;
  const bool left_exact = ReadExactText(left, &exact_left),
             right_exact = ReadExactText(right, &exact_right);
  if (left_exact && right_exact) {
    if constexpr (numvale::wide::kNativeDivide64) {
      ExactSum exact_sum;
      if (AddExactTexts(exact_left, exact_right, &exact_sum)) {
        char* out = right;
        if (exact_sum.negative) *out++ = '-';
        WriteEngineeringDigits(exact_sum.digits, exact_sum.count,
                               exact_sum.exponent, exact_sum.zero, out);
        return right;
      }
      Finite a, b, sum;
      ExactTextValue(exact_left, &a);
      ExactTextValue(exact_right, &b);
      if (AddFinite(a, b, &sum)) {
        WriteFiniteEngineering(sum, right);
        return right;
      }
    } else {
      // Both the exact and the rounded sums: 64-bit digits would cost a
      // multiplication or a division of several instructions each.
      GroupedFinite a, b, sum;
      ExactTextGroups(exact_left, &a);
      ExactTextGroups(exact_right, &b);
      if (numvale::decimal::AddGrouped(a, b, &sum)) {
        WriteGroupedEngineering(sum, right);
        return right;
      }
    }
  }
  if (AddSpecialTexts(left, left_exact, right, right_exact, right)) {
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
  ExactTextView a, b;
  if (!ReadExactTextView(left, &a)) {
    return CompareOtherTexts(left, right, true, a.rest, a.negative, a.whole,
                             a.whole_count, a.fraction);
  }
  if (!ReadExactTextView(right, &b)) {
    return CompareOtherTexts(left, right, false, b.rest, b.negative, b.whole,
                             b.whole_count, b.fraction);
  }
  return CompareExactTextViews(a, b);
}

}  // extern "C"
