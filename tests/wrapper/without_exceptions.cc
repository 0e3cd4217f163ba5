// Built with -fno-exceptions: the wrapper needs none. Linked beside other
// translation units that include numvale.hpp, so that the program also
// shows the header defines nothing twice.
#include "wrapper/without_exceptions.h"

#include "numvale.hpp"

#if defined(__cpp_exceptions) || defined(__EXCEPTIONS)
#error "this translation unit must be built with -fno-exceptions"
#endif

namespace numvale::test {

// Appends one line per step to a single string that the test compares whole, so a changed label,
// space or step order must be changed there too. Failures arrive as fields beside the value and
// are printed, not thrown.
std::string TranscriptWithoutExceptions() {
  using numvale::decimal128;
  using numvale::int128;
  std::string out;

  const decimal128 a = decimal128::from_string("2.50").value;
  const decimal128 sum = a + decimal128::from_string("1.5").value;
  out += "2.50 + 1.5 = " + sum.to_string() + "\n";

  const auto big = decimal128::from_string("1E+6145");
  out +=
      "1E+6145: " + big.value.to_string() + " " + big.status.to_string() + "\n";

  const decimal128 nan = decimal128::from_string("NaN").value;
  // The std::string starts the chain because two character pointers cannot be added.
  out += std::string("NaN == NaN: ") + (nan == nan ? "true" : "false") +
         ", NaN != NaN: " + (nan != nan ? "true" : "false") + "\n";

  out += "1 / -8 = " + (decimal128(1u) / decimal128(-8)).to_string() + "\n";

  const int128 max =
      int128::from_string("170141183460469231731687303715884105727").value;
  // The sum wraps from 2^127-1 to -2^127; the overflow flag tells it from a true result.
  const auto wrapped = checked_add(max, 1);
  out += "max + 1 = " + wrapped.value.to_string() +
         (wrapped.overflow ? " (overflow)" : "") + "\n";

  // A zero divisor sets error, and the expected line shows the dividend -7 as both quotient and
  // remainder.
  const auto by_zero = div(int128(-7), 0);
  out += "-7 / 0 = " + by_zero.quotient.to_string() + " rem " +
         by_zero.remainder.to_string() + (by_zero.error ? " (error)" : "") +
         "\n";
  return out;
}

}  // namespace numvale::test
