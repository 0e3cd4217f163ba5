// The layouts of decNumber's to-scientific-string and to-engineering-string
// for a finite number's digits, and the exponent part both write.
#ifndef NUMVALE_DECIMAL_TEXT_LAYOUT_H_
#define NUMVALE_DECIMAL_TEXT_LAYOUT_H_

#include <stdint.h>

#include "wide/digits.h"

namespace numvale::decimal {

struct TextLayout {
  // Digits before the full stop; 0 or less: "0." and that many zeros
  // before the digits. Past the digits' count (engineering only), zeros
  // pad the digits up to it.
  int32_t before_point;
  int32_t shown_exponent;  // 0: no exponent part
};

// Plain when the exponent is at most 0 and the adjusted exponent at least
// -6, else one digit before the full stop and an exponent.
constexpr TextLayout ScientificLayout(int32_t count, int32_t exponent) {
  const int32_t before_point = count + exponent;
  if (exponent > 0 || before_point < -5) return {1, before_point - 1};
  return {before_point, 0};
}

// As the scientific layout, with the exponent brought down to a multiple of
// three and as many digits moved before the full stop; a zero keeps its one
// digit and takes the exponent up instead, moving the full stop the other
// way.
constexpr TextLayout EngineeringLayout(int32_t count, int32_t exponent,
                                       bool zero) {
  TextLayout layout = ScientificLayout(count, exponent);
  if (layout.shown_exponent == 0) return layout;  // plain: never 0 otherwise
  const int32_t excess = (layout.shown_exponent % 3 + 3) % 3;
  layout.shown_exponent -= excess;
  if (!zero) {
    layout.before_point += excess;
  } else if (excess != 0) {
    layout.shown_exponent += 3;
    layout.before_point = excess - 2;
  }
  return layout;
}

// Writes "E+n" or "E-n" at out and returns the end.
inline char* WriteExponent(int32_t exponent, char* out) {
  *out++ = 'E';
  *out++ = exponent < 0 ? '-' : '+';
  uint32_t magnitude =
      static_cast<uint32_t>(exponent < 0 ? -exponent : exponent);
  int length = 1;
  for (uint32_t rest = magnitude; rest >= 10; rest /= 10) ++length;
  return wide::WriteDigitsBefore(magnitude, length, out + length) + length;
}

}  // namespace numvale::decimal

#endif  // NUMVALE_DECIMAL_TEXT_LAYOUT_H_
