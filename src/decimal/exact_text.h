// Ordering and adding decimal texts that read exactly, without decNumber.
//
// A text of at most 34 significant digits whose value lies within the
// decimal128 range, subnormal values included, is read by
// decNumberFromString under the decimal128 context without rounding,
// overflow or underflow: its number is the text's value. Two such values
// are ordered by their signs, then the places of their first significant
// digits, then the digits, which the text already holds; and when neither
// exponent is clamped, their sum is exact when it fits 34 digits at the
// smaller exponent, as decNumberAdd then gives it. Every other text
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
  int64_t exponent;  // the exponent of the last digit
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
  exponent -= fraction_digits;
  out->exponent = exponent;
  if (count == 0) return true;  // a zero of any exponent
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

// A sum: its sign, digits (characters, the first significant unless the sum
// is zero, which has the one digit 0) and exponent.
struct ExactSum {
  bool negative;
  bool zero;
  int32_t count;
  int32_t exponent;
  char digits[35];
};

// a + b as decNumberAdd gives it under the decimal128 context, when both
// read as they stand (no exponent clamped) and the sum at the smaller
// exponent fits 34 digits; false when the sum is for decNumber.
inline bool AddExactTexts(const ExactText& a, const ExactText& b,
                          ExactSum* sum) {
  using namespace exact_text_internal;
  // Past this exponent decNumber clamps a number as it reads it.
  constexpr int64_t kLargestExponent = 6111;
  if (a.exponent < kSmallestExponent || a.exponent > kLargestExponent ||
      b.exponent < kSmallestExponent || b.exponent > kLargestExponent) {
    return false;
  }
  const int64_t exponent = a.exponent < b.exponent ? a.exponent : b.exponent;
  const int64_t length_a = a.count == 0 ? 0 : a.count + (a.exponent - exponent);
  const int64_t length_b = b.count == 0 ? 0 : b.count + (b.exponent - exponent);
  if (length_a > 34 || length_b > 34) return false;

  // Both coefficients at that exponent, as digit values, right-aligned in
  // 35 places.
  unsigned char x[35] = {}, y[35] = {};
  for (int32_t i = 0; i < a.count; ++i) {
    x[35 - length_a + i] = static_cast<unsigned char>(a.digits[i] - '0');
  }
  for (int32_t i = 0; i < b.count; ++i) {
    y[35 - length_b + i] = static_cast<unsigned char>(b.digits[i] - '0');
  }
  unsigned char r[35];
  bool negative;
  if (a.negative == b.negative) {
    negative = a.negative;
    unsigned carry = 0;
    for (int i = 34; i >= 0; --i) {
      const unsigned digit = x[i] + y[i] + carry;
      carry = digit >= 10;
      r[i] = static_cast<unsigned char>(digit - 10 * carry);
    }
  } else {
    // The smaller magnitude from the larger; equal ones give +0.
    const int order = std::memcmp(x, y, sizeof x);
    const unsigned char* larger = order >= 0 ? x : y;
    const unsigned char* smaller = order >= 0 ? y : x;
    negative = order > 0 ? a.negative : order < 0 ? b.negative : false;
    unsigned borrow = 0;
    for (int i = 34; i >= 0; --i) {
      const int digit = larger[i] - smaller[i] - static_cast<int>(borrow);
      borrow = digit < 0;
      r[i] = static_cast<unsigned char>(digit + 10 * static_cast<int>(borrow));
    }
  }
  int32_t first = 0;
  while (first < 34 && r[first] == 0) ++first;
  if (first == 0) return false;  // 35 digits: rounded
  sum->negative = negative;
  sum->zero = r[first] == 0;
  sum->count = 35 - first;
  sum->exponent = static_cast<int32_t>(exponent);
  for (int32_t i = 0; i < sum->count; ++i) {
    sum->digits[i] = static_cast<char>('0' + r[first + i]);
  }
  return true;
}

}  // namespace numvale::decimal

#endif  // NUMVALE_DECIMAL_EXACT_TEXT_H_
