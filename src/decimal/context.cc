/*
 * Returns decNumber contexts by value, preset per format.
 */
#include "decimal/context.h"

namespace numvale::decimal {

decContext Decimal128Context() {
  decContext context;
  // Leaves traps at 0, so errors only set status bits.
  decContextDefault(&context, DEC_INIT_DECIMAL128);
  return context;
}

decContext Decimal64Context() {
  decContext context;
  // Precision here is 16 digits, not 34.
  decContextDefault(&context, DEC_INIT_DECIMAL64);
  return context;
}

}  // namespace numvale::decimal
