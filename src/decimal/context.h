// The decimal128 context of the decimal exports, as include/numvale.h's
// common rules give it.
#ifndef NUMVALE_DECIMAL_CONTEXT_H_
#define NUMVALE_DECIMAL_CONTEXT_H_

#include "decimal/decnumber.h"

namespace numvale::decimal {

// The context is filled in field by field, inline, rather than by
// decContextDefault: a few stores where decNumber is asked, and none on the
// exports' binary paths, which build no context. The values are
// decContextDefault's for DEC_INIT_DECIMAL128, which decNumber's
// configuration here (no subset arithmetic) gives no further field.
static_assert(DECSUBSET == 0, "a subset context has an extended field");

inline decContext IeeeContext(int32_t digits, int32_t emax) {
  decContext context;
  context.digits = digits;
  context.emax = emax;
  context.emin = 1 - emax;
  context.round = DEC_ROUND_HALF_EVEN;
  context.traps = 0;
  context.status = 0;
  context.clamp = 1;
  return context;
}

// Built afresh for every call so that no condition outlives it.
inline decContext Decimal128Context() { return IeeeContext(34, 6144); }

}  // namespace numvale::decimal

#endif  // NUMVALE_DECIMAL_CONTEXT_H_
