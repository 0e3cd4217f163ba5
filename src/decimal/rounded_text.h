// Texts of more than 34 significant digits, rounded while they are read.
//
// decNumberFromString under the decimal128 context keeps the first 34
// significant digits of such a text and rounds them half-even by the first
// digit dropped (the round digit) and by whether any later one is not 0
// (sticky); the exponent grows by the count dropped, and by one more when
// the rounding carries into a 35th digit (999..9 to 1000..0). The status is
// Inexact and Rounded, or Rounded alone when every digit dropped is 0. The
// reader of exact_text.h keeps those two facts as it scans the digits past
// the 34th, so that the text is read once. Where the 34 digits kept are
// subnormal (their last one's exponent below -6176), decNumber rounds them
// again at a lower precision; the reader leaves such texts, and those whose
// rounded value overflows or is clamped, to decNumber.
#ifndef NUMVALE_DECIMAL_ROUNDED_TEXT_H_
#define NUMVALE_DECIMAL_ROUNDED_TEXT_H_

#include <cstdint>

#include "decimal/decnumber.h"

namespace numvale::decimal {

// Digits past the 34th beyond which a text is left to decNumber after all:
// the shortening before it (long_text.h) scans them eight at a time, this
// reader byte by byte.
constexpr int64_t kMostDroppedDigits = 256;

// The digits past the 34 kept, as far as rounding needs them.
struct DroppedDigits {
  int64_t count = 0;
  char round = '0';     // the first one
  bool sticky = false;  // any later one is not 0

  // False when the digit is one too many for this reader.
  bool Add(char digit) {
    if (count == 0) {
      round = digit;
    } else {
      sticky = sticky || digit != '0';
    }
    return ++count <= kMostDroppedDigits;
  }
};

// Rounds the 34 digit characters half-even by the digits dropped after
// them, adding one to *exponent where the rounding carries past the first;
// returns decNumberFromString's status.
inline uint32_t RoundKeptDigits(char (&digits)[34], const DroppedDigits& dropped,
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
