// Texts of more than 34 significant digits, rounded while they are read.
//
// decNumberFromString under the decimal128 context keeps the first 34
// significant digits of such a text and rounds them half-even by the first
// digit dropped (the round digit) and by whether any later one is not 0
// (sticky); the exponent grows by the count dropped, and by one more when
// the rounding carries into a 35th digit (999..9 to 1000..0). The status is
// Inexact and Rounded, or Rounded alone when every digit dropped is 0. The
// reader of exact_text.h keeps those two facts as it scans the digits past
// the 34th, a word at a time as long_text.cc scans them, so that no part of
// the text is read twice (but, where the C library finds it fast, its end,
// which is looked for first to bound that scan). Where the 34 digits kept
// are subnormal (their last one's exponent below -6176), decNumber rounds
// them again at a lower precision; the reader leaves such texts, and those
// whose rounded value overflows, to decNumber.
#ifndef NUMVALE_DECIMAL_ROUNDED_TEXT_H_
#define NUMVALE_DECIMAL_ROUNDED_TEXT_H_

#include <cstdint>
#include <cstring>

#include "decimal/decnumber.h"
#include "decimal/long_text.h"
#include "wide/digits.h"

namespace numvale::decimal {

// Digits before the full stop past the 34th beyond which the reader leaves
// a text to decNumber (after the shortening of long_text.h): the value
// overflows unless an exponent of thousands brings it back, and such a text
// is better not read in full twice.
constexpr int64_t kMostDroppedWholeDigits = 6145;

// The digits past the 34 kept, as far as rounding needs them.
struct DroppedDigits {
  int64_t count = 0;
  char round = '0';           // the first one
  bool sticky = false;        // any later one is not 0
  const char* end = nullptr;  // the text's end, once looked for

  // Scans the digits from c on, the first of which is a digit, until count
  // reaches most, and returns the first character after them. Out of line,
  // so that the readers of short texts stay small.
  [[gnu::noinline, gnu::cold]] const char* ScanDigits(const char* c,
                                                      int64_t most) {
    if (count == 0) {
      round = *c++;
      count = 1;
    }
    // A few digits one by one; long runs a word at a time (long_text.h).
    const char* const start = c;
    bool nonzero = false;
    // The bound in 32 bits: a 64-bit one takes two registers on 32-bit
    // targets.
    const int first = most - count < 16 ? static_cast<int>(most - count) : 16;
    for (int i = 0; i < first && wide::IsDigit(*c); ++i, ++c) {
      nonzero = nonzero || *c != '0';
    }
    if (c - start == 16) {
      // No further than most allows. Where the C library's strnlen reads
      // a byte at a time (msvcrt), the scan itself stops at the text's end;
      // elsewhere the end is looked for first, only so far, and kept once
      // found.
      size_t room = static_cast<size_t>(most - count - 16);
#ifdef _WIN32
      c = SkipDigitsNotingNonzero<false>(c, room, &nonzero);
#else
      if (end == nullptr) {
        const size_t length = strnlen(c, room);
        if (length < room) end = c + length;
        room = length;
      } else if (static_cast<size_t>(end - c) < room) {
        room = static_cast<size_t>(end - c);
      }
      c = SkipDigitsNotingNonzero<true>(c, room, &nonzero);
#endif
    }
    count += c - start;
    sticky = sticky || nonzero;
    return c;
  }
};

// Rounds the 34 digit characters at digits half-even by the digits dropped
// after them, adding one to *exponent where the rounding carries past the
// first; returns decNumberFromString's status.
inline uint32_t RoundKeptDigits(char* digits, const DroppedDigits& dropped,
                                int64_t* exponent) {
  const bool inexact = dropped.round != '0' || dropped.sticky;
  const bool up =
      dropped.round > '5' ||
      (dropped.round == '5' && (dropped.sticky || (digits[33] - '0') % 2 != 0));
  if (up) {
    int i = 33;
    for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {  // 10^34: 34 digits again, one place up
      digits[0] = '1';
      ++*exponent;
    }
  }
  return inexact ? DEC_Inexact | DEC_Rounded : DEC_Rounded;
}

}  // namespace numvale::decimal

#endif  // NUMVALE_DECIMAL_ROUNDED_TEXT_H_
