// Ordering and adding decimal texts that read exactly, without decNumber.
//
// A text of at most 34 significant digits whose value lies within the
// decimal128 range, subnormal values included, is read by
// decNumberFromString under the decimal128 context without rounding,
// overflow or underflow: its number is the text's value. A longer one is
// rounded to 34 digits as it is read (rounded_text.h), where decNumber
// would round it so, and an exponent past the largest is clamped as
// decNumber clamps it. Two such values are ordered by their signs, then the
// places of their first significant digits, then the digits, which the text
// already holds (one of at most 34 is ordered where it stands, with no
// copy: ExactTextView); and when both coefficients fit 18 digits at the
// smaller exponent, their sum is exact, as decNumberAdd then gives it. Every
// other text (a value out of range, a special value, broken syntax) is left
// to decNumber.
#ifndef NUMVALE_DECIMAL_EXACT_TEXT_H_
#define NUMVALE_DECIMAL_EXACT_TEXT_H_

#include <cstdint>
#include <cstring>

#include "decimal/rounded_text.h"
#include "dpd/codec.h"
#include "wide/digits.h"

namespace numvale::decimal {

struct ExactText {
  bool negative;
  int32_t count;     // significant digits, from the first nonzero one; 0: zero
  int64_t exponent;  // the exponent of the last digit
  int64_t adjusted;  // the exponent of the first significant digit
  uint32_t status;   // decNumberFromString's: 0, a rounding's or Clamped
  // The digits, from kLeadingZeros on, with room before them for the zeros
  // that make them the coefficient's 34 digits without a copy (see
  // ExactTextDeclets).
  static constexpr int32_t kLeadingZeros = 34;
  char room[kLeadingZeros + 34];

  // The count significant digits, as characters.
  const char* Digits() const { return room + kLeadingZeros; }
  char* Digits() { return room + kLeadingZeros; }
};

namespace exact_text_internal {

using wide::IsDigit;

// Leading zeros of a fraction, and exponent digits, past which a text is
// left to decNumber: well beyond the range, and far from int64 limits.
constexpr int64_t kZeroLimit = 100000;
constexpr int kExponentDigits = 9;

// The decimal128 range: the smallest exponent of a subnormal digit, and
// the largest adjusted exponent.
constexpr int64_t kSmallestExponent = -6176;
constexpr int64_t kLargestAdjusted = 6144;

// The largest exponent a number keeps as it is read. Past it, decNumber
// clamps the exponent to it as it reads the number, appending as many zeros
// to the coefficient (they fit: the adjusted exponent is at most
// kLargestAdjusted), and reports Clamped; a zero's exponent is clamped at
// either end of the range.
constexpr int64_t kLargestExponent = 6111;

}  // namespace exact_text_internal

namespace exact_text_internal {

constexpr int32_t kKept = 34;  // the significant digits a text keeps

// The exponent part at c, if any (the letter, a sign and at most
// kExponentDigits significant digits), into *exponent, and then the text's
// end; false at any other character.
inline bool ReadExponentAndEnd(const char* c, int32_t* exponent) {
  int32_t value = 0;
  if (*c == 'e' || *c == 'E') {
    ++c;
    const bool negative = *c == '-';
    if (*c == '+' || *c == '-') ++c;
    if (!IsDigit(*c)) return false;
    while (*c == '0') ++c;
    for (int read = 0; IsDigit(*c); ++c) {
      if (++read > kExponentDigits) return false;
      value = value * 10 + (*c - '0');
    }
    if (negative) value = -value;
  }
  *exponent = value;
  return *c == '\0';
}

// A value of count digits, the last at exponent and the first at adjusted,
// that decNumber cannot read exactly: a clamped exponent (above
// kLargestExponent) keeps its value, and so does a zero's at either end.
inline bool OutOfRange(int32_t count, int64_t exponent, int64_t adjusted) {
  return count != 0 &&
         (exponent < kSmallestExponent || adjusted > kLargestAdjusted);
}

// The rest of a text whose count digits are in out: its exponent and its
// end, then the rounding of the digits dropped past the 34th (when
// kDropped) and the exponent's range.
template <bool kDropped>
inline bool ReadTextEnd(const char* c, int32_t count, int64_t fraction_digits,
                        const DroppedDigits* dropped, ExactText* out) {
  int32_t written_exponent;
  if (!ReadExponentAndEnd(c, &written_exponent)) return false;
  out->count = count;
  int64_t exponent = written_exponent - fraction_digits;
  out->status = 0;
  if constexpr (kDropped) {
    // Subnormal before the rounding (999..9 may carry to the smallest
    // normal): decNumber rounds it at its own precision.
    exponent += dropped->count;
    if (exponent < kSmallestExponent) return false;
    out->status = RoundKeptDigits(out->Digits(), *dropped, &exponent);
  }
  out->exponent = exponent;
  out->adjusted = exponent + count - 1;
  // One test on the common path: within the exponents kept, even 34 digits
  // are within the largest adjusted exponent.
  if (__builtin_expect(static_cast<uint64_t>(exponent - kSmallestExponent) >
                           kLargestExponent - kSmallestExponent,
                       0)) {
    if (OutOfRange(count, exponent, out->adjusted)) return false;
    out->status = DEC_Clamped;
    if (count == 0) {
      out->exponent =
          exponent < kSmallestExponent ? kSmallestExponent : kLargestExponent;
      return true;
    }
    char* const digits = out->Digits();
    for (; exponent > kLargestExponent; --exponent) digits[count++] = '0';
    out->count = count;
    out->exponent = exponent;
  }
  return true;
}

// The rest of a text from its 35th significant digit, c, on: before the
// full stop (in_whole_part) or after it, past fraction_digits kept. Out of
// line, with the state of the rounding, so that the reader of texts of up
// to 34 digits keeps none of it.
[[gnu::noinline]] inline bool ReadDroppedDigits(const char* c,
                                                bool in_whole_part,
                                                int64_t fraction_digits,
                                                ExactText* out) {
  DroppedDigits dropped;
  if (in_whole_part) {
    c = dropped.ScanDigits(c, kMostDroppedWholeDigits);
    if (IsDigit(*c)) return false;
    if (*c != '.') return ReadTextEnd<true>(c, kKept, 0, &dropped, out);
    ++c;
    if (!IsDigit(*c)) return ReadTextEnd<true>(c, kKept, 0, &dropped, out);
  }
  const int64_t before = dropped.count;
  c = dropped.ScanDigits(c, INT64_MAX);
  fraction_digits += dropped.count - before;
  return ReadTextEnd<true>(c, kKept, fraction_digits, &dropped, out);
}

}  // namespace exact_text_internal

// Reads text into *out when decNumber reads it exactly, rounds it to 34
// digits or clamps its exponent (see above); false when the text is for
// decNumber to read.
inline bool ReadExactText(const char* text, ExactText* out) {
  using namespace exact_text_internal;
  char* const digits = out->Digits();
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
    if (__builtin_expect(count == kKept, 0)) {
      return ReadDroppedDigits(c, true, 0, out);
    }
    digits[count++] = *c;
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
      if (__builtin_expect(count == kKept, 0)) {
        return ReadDroppedDigits(c, false, fraction_digits, out);
      }
      digits[count++] = *c;
      ++fraction_digits;
      any_digit = true;
    }
  }
  if (!any_digit) return false;
  return ReadTextEnd<false>(c, count, fraction_digits, nullptr, out);
}

// A text of at most 34 significant digits that reads exactly, seen where it
// stands: its digits are the count - whole_count after the full stop from
// fraction on behind the whole_count before it from whole on, so that
// ordering two texts copies none of them.
struct ExactTextView {
  bool negative;
  int32_t count;        // significant digits; 0: zero
  int32_t whole_count;  // those before the full stop
  const char* whole;
  const char* fraction;
  int32_t adjusted;  // the exponent of the first significant digit
  // A text of more digits: its 35th significant digit, where
  // ReadRestOfExactText goes on; else nullptr.
  const char* rest;
};

// Reads text into *out as ReadExactText reads a text of at most 34
// significant digits, whose value is read without rounding (or with its
// exponent clamped, which keeps it); false for every other text, which is
// for ReadExactText (from out->rest on, when it has more digits) or
// decNumber.
//
// The syntax is ReadExactText's, scanned here again rather than through a
// scan shared by both: shared, with a reader for each, it measured up to a
// sixth slower on short texts in the 64-bit DLL.
inline bool ReadExactTextView(const char* text, ExactTextView* out) {
  using namespace exact_text_internal;
  const char* c = text;
  out->fraction = nullptr;
  out->rest = nullptr;
  out->negative = *c == '-';
  if (*c == '+' || *c == '-') ++c;
  bool any_digit = false;
  int32_t count = 0;
  while (*c == '0') {
    ++c;
    any_digit = true;
  }
  out->whole = c;
  for (; IsDigit(*c); ++c) {
    if (__builtin_expect(count == kKept, 0)) {
      out->whole_count = count;
      out->rest = c;
      return false;
    }
    ++count;
    any_digit = true;
  }
  out->whole_count = count;
  out->fraction = c;
  int32_t fraction_digits = 0;
  if (*c == '.') {
    ++c;
    if (count == 0) {
      for (; *c == '0'; ++c) {
        if (++fraction_digits > kZeroLimit) return false;
        any_digit = true;
      }
    }
    out->fraction = c;
    for (; IsDigit(*c); ++c) {
      if (__builtin_expect(count == kKept, 0)) {
        out->rest = c;
        return false;
      }
      ++count;
      any_digit = true;
    }
    fraction_digits += count - out->whole_count;
  }
  if (!any_digit) return false;
  int32_t exponent;
  if (!ReadExponentAndEnd(c, &exponent)) return false;
  exponent -= fraction_digits;
  out->count = count;
  out->adjusted = exponent + count - 1;
  return !OutOfRange(count, exponent, out->adjusted);
}

namespace exact_text_internal {

// Copies the count (at most 34) characters at from to to, eight at a time
// where there are as many, the last eight overlapping those before, and
// fewer in two overlapping halves: the compilers make a byte loop, or a
// copy of unknown length, a string instruction or a call to the C library,
// either of which costs more than the scan before it.
inline void CopyDigitRun(char* to, const char* from, std::size_t count) {
  if (count >= 8) {
    for (std::size_t i = 0; i + 8 < count; i += 8) {
      std::memcpy(to + i, from + i, 8);
    }
    std::memcpy(to + count - 8, from + count - 8, 8);
  } else if (count >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + count - 4, from + count - 4, 4);
  } else if (count >= 2) {
    std::memcpy(to, from, 2);
    std::memcpy(to + count - 2, from + count - 2, 2);
  } else if (count == 1) {
    to[0] = from[0];
  }
}

}  // namespace exact_text_internal

// Reads on into *out as ReadExactText reads a text whose view stopped at
// its 35th significant digit, without reading the first 34 again: their
// copy, then the rest from view.rest on.
inline bool ReadRestOfExactText(const ExactTextView& view, ExactText* out) {
  using namespace exact_text_internal;
  out->negative = view.negative;
  char* const digits = out->Digits();
  const auto whole_count = static_cast<std::size_t>(view.whole_count);
  CopyDigitRun(digits, view.whole, whole_count);
  // Stopped before the full stop, or past it: then the fraction's digits
  // so far are those after the full stop (view.whole + whole_count) before
  // view.rest, its leading zeros included.
  const char* const full_stop = view.whole + whole_count;
  if (view.rest == full_stop) return ReadDroppedDigits(view.rest, true, 0, out);
  CopyDigitRun(digits + whole_count, view.fraction, kKept - whole_count);
  return ReadDroppedDigits(view.rest, false, view.rest - (full_stop + 1), out);
}

// The view of a text already read (rounded or clamped), its digits one run.
inline ExactTextView ViewOfExactText(const ExactText& text) {
  return {text.negative,
          text.count,
          text.count,
          text.Digits(),
          text.Digits() + text.count,
          static_cast<int32_t>(text.adjusted),
          nullptr};
}

namespace exact_text_internal {

// The digit i of a view, and those after it in the same run.
inline const char* DigitsFrom(const ExactTextView& text, int32_t i) {
  return i < text.whole_count ? text.whole + i
                              : text.fraction + (i - text.whole_count);
}

// Whether a digit of text from the ith on is not 0.
inline bool AnyNonzeroFrom(const ExactTextView& text, int32_t i) {
  for (; i < text.whole_count; ++i) {
    if (text.whole[i] != '0') return true;
  }
  for (; i < text.count; ++i) {
    if (text.fraction[i - text.whole_count] != '0') return true;
  }
  return false;
}

// The order of the digits of a and b, whose first ones are at the same
// place: those of the shorter against as many of the longer's, then the
// longer one is larger when any of its remaining digits is not 0.
inline int32_t CompareViewDigits(const ExactTextView& a,
                                 const ExactTextView& b) {
  const int32_t shorter = a.count < b.count ? a.count : b.count;
  // Where either text's digits pass its full stop, the digits compared
  // move to the other run: at most three pieces, each within one run of
  // each text.
  for (int32_t i = 0; i < shorter;) {
    int32_t end = shorter;
    if (a.whole_count > i && a.whole_count < end) end = a.whole_count;
    if (b.whole_count > i && b.whole_count < end) end = b.whole_count;
    const char* const x = DigitsFrom(a, i);
    const char* const y = DigitsFrom(b, i);
    for (int32_t k = 0; k < end - i; ++k) {
      if (x[k] != y[k]) return x[k] < y[k] ? -1 : 1;
    }
    i = end;
  }
  if (a.count > shorter) return AnyNonzeroFrom(a, shorter) ? 1 : 0;
  return AnyNonzeroFrom(b, shorter) ? -1 : 0;
}

}  // namespace exact_text_internal

// -1, 0 or 1 as a is less than, equal to or greater than b: by their signs
// (zeros of either sign are equal), the places of their first significant
// digits, then the digits.
inline int32_t CompareExactTextViews(const ExactTextView& a,
                                     const ExactTextView& b) {
  const int32_t sign_a = a.count == 0 ? 0 : a.negative ? -1 : 1;
  const int32_t sign_b = b.count == 0 ? 0 : b.negative ? -1 : 1;
  if (sign_a != sign_b) return sign_a < sign_b ? -1 : 1;
  if (sign_a == 0) return 0;
  const int32_t magnitude = a.adjusted != b.adjusted
                                ? (a.adjusted < b.adjusted ? -1 : 1)
                                : exact_text_internal::CompareViewDigits(a, b);
  return sign_a * magnitude;
}

// The canonical declet of the three digit characters at d, from the
// table: a chain of multiplications would hold a text's declets up.
inline uint64_t DecletOfDigits(const char* d) {
  const unsigned value =
      static_cast<unsigned>(d[0] * 100 + d[1] * 10 + d[2]) - '0' * 111u;
  return dpd::kDeclets.declet[value];
}

// The six declets of the 18 digit characters at d: a decimal128 record's
// less significant word but for its top four bits.
inline uint64_t SixDecletsOfDigits(const char* d) {
  return DecletOfDigits(d) << 50 | DecletOfDigits(d + 3) << 40 |
         DecletOfDigits(d + 6) << 30 | DecletOfDigits(d + 9) << 20 |
         DecletOfDigits(d + 12) << 10 | DecletOfDigits(d + 15);
}

// The eleven canonical declets of the 33 digit characters at d, as a
// decimal128 record holds them: the first 46 bits (the last bits of its
// top word) in *high, the other 64 in *low.
inline void DecletsOfDigits(const char* d, uint64_t* high, uint64_t* low) {
  const auto declet = [d](int i) { return DecletOfDigits(d + i); };
  const uint64_t middle = declet(12);  // across the words
  *high = declet(0) << 36 | declet(3) << 26 | declet(6) << 16 | declet(9) << 6 |
          middle >> 4;
  *low = middle << 60 | declet(15) << 50 | declet(18) << 40 | declet(21) << 30 |
         declet(24) << 20 | declet(27) << 10 | declet(30);
}

// The leading digit and the eleven declets of a text's coefficient, as a
// decimal128 record holds them (see DecletsOfDigits). Zeros are stored
// before the digits, where the room is, rather than the digits copied
// behind zeros: a copy's wide loads would wait for the digits' byte stores
// to retire, while each byte read here comes straight from its own store.
inline void ExactTextDeclets(ExactText& text, unsigned* lead, uint64_t* high,
                             uint64_t* low) {
  std::memset(text.room, '0', ExactText::kLeadingZeros);
  if (text.count <= 18) {  // as money's amounts: the upper declets are zero
    *lead = 0;
    *high = 0;
    *low = SixDecletsOfDigits(text.Digits() + text.count - 18);
    return;
  }
  const char* const coefficient = text.Digits() + text.count - 34;
  *lead = static_cast<unsigned>(coefficient[0] - '0');
  DecletsOfDigits(coefficient + 1, high, low);
}

// A sum: its sign, digits (characters, the first significant unless the sum
// is zero, which has the one digit 0) and exponent.
struct ExactSum {
  bool negative;
  bool zero;
  int32_t count;
  int32_t exponent;
  char digits[20];
};

// The digits of a sum are worked in 64 bits: each coefficient, at the
// smaller exponent, has at most this many, so the sum has at most 19.
constexpr int32_t kSumDigits = 18;

// a + b as decNumberAdd gives it under the decimal128 context, when each
// coefficient at the smaller exponent has at most kSumDigits digits, so
// that the sum is exact; false when the sum is for decNumber.
inline bool AddExactTexts(const ExactText& a, const ExactText& b,
                          ExactSum* sum) {
  if (a.count > kSumDigits || b.count > kSumDigits) return false;
  const int64_t exponent = a.exponent < b.exponent ? a.exponent : b.exponent;
  const int64_t shift_a = a.count == 0 ? 0 : a.exponent - exponent;
  const int64_t shift_b = b.count == 0 ? 0 : b.exponent - exponent;
  if (a.count + shift_a > kSumDigits || b.count + shift_b > kSumDigits) {
    return false;
  }
  const auto coefficient = [](const ExactText& x, int64_t shift) {
    uint64_t value = 0;
    for (int32_t i = 0; i < x.count; ++i) {
      value = value * 10 + static_cast<uint64_t>(x.Digits()[i] - '0');
    }
    for (; shift > 0; --shift) value *= 10;
    return value;
  };
  const uint64_t x = coefficient(a, shift_a), y = coefficient(b, shift_b);
  uint64_t r;
  if (a.negative == b.negative) {
    r = x + y;
    sum->negative = a.negative;
  } else {
    // The smaller magnitude from the larger; equal ones give +0.
    r = x >= y ? x - y : y - x;
    sum->negative = x > y ? a.negative : x < y ? b.negative : false;
  }
  sum->zero = r == 0;
  sum->exponent = static_cast<int32_t>(exponent);
  char reversed[20];
  int32_t count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + r % 10);
    r /= 10;
  } while (r != 0);
  sum->count = count;
  for (int32_t i = 0; i < count; ++i) sum->digits[i] = reversed[count - 1 - i];
  return true;
}

}  // namespace numvale::decimal

#endif  // NUMVALE_DECIMAL_EXACT_TEXT_H_
