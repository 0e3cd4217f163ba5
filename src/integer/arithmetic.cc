// Int128Add, Int128Div and Int128Compare. Each loads its inputs into
// values before it stores anything, so records may alias.
#include "integer/int128.h"
#include "numvale.h"

namespace integer = numvale::integer;
using integer::Value;

extern "C" int32_t NUMVALE_CALL Int128Add(const Int128* a, Int128* b) {
  Value sum;
  const bool overflow = integer::AddOverflows(integer::Load<Value>(a),
                                              integer::Load<Value>(b), &sum);
  integer::Store(sum, b);
  return overflow ? 1 : 0;
}

extern "C" int32_t NUMVALE_CALL Int128Div(Int128* dividend,
                                          const Int128* divisor,
                                          Int128* remainder) {
  const Value n = integer::Load<Value>(dividend);
  const Value d = integer::Load<Value>(divisor);
  // The remainder record may be the dividend record, so a zero divisor
  // must leave both untouched.
  if (d == Value()) return 1;
  // The minimum divided by -1 stores the wrapped quotient (the minimum);
  // the true quotient does not fit, so this is not reported as success.
  // Decided first, so that the operands need no registers during the
  // division.
  const uintptr_t overflow =
      n == integer::MinValue<Value>() && d == -Value(0, 1) ? 1 : 0;
  // The results are stored by the division's continuation, so that no
  // local of this frame is passed out of line (see wide::DivMod); the flag
  // is a word for the reason integer::DivMod keeps words.
  return integer::DivMod(n, d,
                         [dividend, remainder, overflow](Value q, Value r) {
                           integer::Store(q, dividend);
                           integer::Store(r, remainder);
                           return int32_t{overflow ? 1 : 0};
                         });
}

extern "C" int32_t NUMVALE_CALL Int128Compare(const Int128* a,
                                              const Int128* b) {
  return integer::Compare(integer::Load<Value>(a), integer::Load<Value>(b));
}
