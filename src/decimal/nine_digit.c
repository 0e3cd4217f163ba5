/* Division in decNumber's nine-digit build: compiled with that build's
 * header and its renamed names (cmake/decnumber.cmake). */
#define DECNUMDIGITS 34
#include "decNumber.h"
#include "decimal/nine_digit.h"

/* The neutral form holds exactly this build's units. */
typedef char units_match[DECDPUN == 9 && DECNUMUNITS == 4 ? 1 : -1];

static void Load(decNumber* number, const NineDigitNumber* from) {
  number->digits = from->digits;
  number->exponent = from->exponent;
  number->bits = from->bits;
  for (int i = 0; i < DECNUMUNITS; ++i) number->lsu[i] = from->units[i];
}

/* decNumber leaves the units past the digits undefined; here they are 0. */
static void Store(NineDigitNumber* to, const decNumber* number) {
  const int used = (number->digits + DECDPUN - 1) / DECDPUN;
  to->digits = number->digits;
  to->exponent = number->exponent;
  to->bits = number->bits;
  for (int i = 0; i < DECNUMUNITS; ++i)
    to->units[i] = i < used ? number->lsu[i] : 0;
}

void NineDigitDivide(NineDigitNumber* quotient, const NineDigitNumber* dividend,
                     const NineDigitNumber* divisor, decContext* context) {
  decNumber a, b, q;
  Load(&a, dividend);
  Load(&b, divisor);
  decNumberDivide(&q, &a, &b, context);
  Store(quotient, &q);
}
