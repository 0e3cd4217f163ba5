// The interface to decNumber's second build, whose units hold nine digits
// (cmake/decnumber.cmake). Its decNumber type cannot share a source with the
// three-digit one, so numbers cross between the builds in this neutral form;
// the decContext type is the same in both builds.
#ifndef NUMVALE_DECIMAL_NINE_DIGIT_H_
#define NUMVALE_DECIMAL_NINE_DIGIT_H_

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#include "decContext.h"

// A number of up to 36 digits: decNumber's fields, the coefficient in
// nine-digit units, least significant first. Units past the digits are 0.
typedef struct NineDigitNumber {
  int32_t digits;
  int32_t exponent;
  uint8_t bits;
  uint32_t units[4];
} NineDigitNumber;

// decNumberDivide of the nine-digit build. No heap memory is taken for
// operands of up to 34 digits.
void NineDigitDivide(NineDigitNumber* quotient, const NineDigitNumber* dividend,
                     const NineDigitNumber* divisor, decContext* context);

#ifdef __cplusplus
}
#endif

#endif  // NUMVALE_DECIMAL_NINE_DIGIT_H_
