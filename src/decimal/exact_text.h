// Ordering decimal texts that read exactly, without decNumber.
//
// A text of at most 34 significant digits whose value lies within the
// decimal128 range, subnormal values included, is read by
// decNumberFromString under the decimal128 context without rounding,
// overflow or underflow: its number is the text's value. Two such values
// are ordered by their signs, then the places of their first significant
// digits, then the digits, which the text already holds. Every other text
// (more digits, a far exponent, a special value, broken syntax) is left to
// decNumber.
#ifndef NUMVALE_DECIMAL_EXACT_TEXT_H_
#define NUMVALE_DECIMAL_EXACT_TEXT_H_

#include <cstdint>
#include <cstring>

namespace numvale::decimal {

struct ExactText {
  bool negative;
  int32_t count;     // significant digits, from the first nonzero one; 0: zero
  int64_t adjusted;  // the exponent of the first significant digit
  char digits[34];
};

namespace exact_text_internal {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Leading zeros of a fraction, and exponent digits, past which a text is
// left to decNumber: well beyond the range, and far from int64 limits.
constexpr int64_t kZeroLimit = 100000;
constexpr int kExponentDigits = 9;

// The decimal128 range: the smallest exponent of a subnormal digit, and
// the largest adjusted exponent.
constexpr int64_t kSmallestExponent = -6176;
constexpr int64_t kLargestAdjusted = 6144;

}  // namespace exact_text_internal

// Reads text into *out when decNumber reads it exactly (see above); false
// when the text is for decNumber to read.
inline bool ReadExactText(const char* text, ExactText* out) {
  using namespace exact_text_internal;
  const char* c = text;
  out->negative = *c == '-';
  if (*c == '+' || *c == '-') ++c;
  bool any_digit = false;
  int32_t count = 0;
  while (*c == '0') {
    ++c;
    any_digit = true;
  }
  for (; IsDigit(*c); ++c) {
    if (count == 34) return false;
    out->digits[count++] = *c;
    any_digit = true;
  }
  int64_t fraction_digits = 0;
  if (*c == '.') {
    ++c;
    if (count == 0) {
      for (; *c == '0'; ++c) {
        if (++fraction_digits > kZeroLimit) return false;
        any_digit = true;
      }
    }
    for (; IsDigit(*c); ++c) {
      if (count == 34) return false;
      out->digits[count++] = *c;
      ++fraction_digits;
      any_digit = true;
    }
  }
  if (!any_digit) return false;

  int64_t exponent = 0;
  if (*c == 'e' || *c == 'E') {
    ++c;
    const bool negative_exponent = *c == '-';
    if (*c == '+' || *c == '-') ++c;
    if (!IsDigit(*c)) return false;
    while (*c == '0') ++c;
    for (int digits = 0; IsDigit(*c); ++c) {
      if (++digits > kExponentDigits) return false;
      exponent = exponent * 10 + (*c - '0');
    }
    if (negative_exponent) exponent = -exponent;
  }
  if (*c != '\0') return false;

  out->count = count;
  if (count == 0) return true;  // a zero of any exponent
  exponent -= fraction_digits;
  out->adjusted = exponent + count - 1;
  return exponent >= kSmallestExponent && out->adjusted <= kLargestAdjusted;
}

// -1, 0 or 1 as a is less than, equal to or greater than b.
inline int32_t CompareExactTexts(const ExactText& a, const ExactText& b) {
  const int32_t sign_a = a.count == 0 ? 0 : a.negative ? -1 : 1;
  const int32_t sign_b = b.count == 0 ? 0 : b.negative ? -1 : 1;
  if (sign_a != sign_b) return sign_a < sign_b ? -1 : 1;
  if (sign_a == 0) return 0;
  int32_t magnitude;
  if (a.adjusted != b.adjusted) {
    magnitude = a.adjusted < b.adjusted ? -1 : 1;
  } else {
    // Digits at the same places; past the shorter, the longer one is
    // larger when any of its remaining digits is not 0.
    const int32_t shorter = a.count < b.count ? a.count : b.count;
    const int order =
        std::memcmp(a.digits, b.digits, static_cast<std::size_t>(shorter));
    if (order != 0) {
      magnitude = order < 0 ? -1 : 1;
    } else {
      const ExactText& longer = a.count > b.count ? a : b;
      bool rest_nonzero = false;
      for (int32_t i = shorter; i < longer.count; ++i) {
        rest_nonzero |= longer.digits[i] != '0';
      }
      magnitude = !rest_nonzero ? 0 : &longer == &a ? 1 : -1;
    }
  }
  return sign_a * magnitude;
}

}  // namespace numvale::decimal

#endif  // NUMVALE_DECIMAL_EXACT_TEXT_H_
