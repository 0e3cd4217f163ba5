// Built with -fno-exceptions: the wrapper needs none. Linked beside other
// translation units that include numvale.hpp, so that the program also
// shows the header defines nothing twice.
#include "wrapper/without_exceptions.h"

#include "numvale.hpp"

#if defined(__cpp_exceptions) || defined(__EXCEPTIONS)
#error "this translation unit must be built with -fno-exceptions"
#endif

namespace numvale_wrapper_test {

std::string TranscriptWithoutExceptions() {
  using numvale::Decfloat34;
  using numvale::Int128;
  std::string out;

  const Decfloat34 a = Decfloat34::from_string("2.50").value;
  const Decfloat34 sum = a + Decfloat34::from_string("1.5").value;
  out += "2.50 + 1.5 = " + sum.to_string() + "\n";

  const auto big = Decfloat34::from_string("1E+6145");
  out +=
      "1E+6145: " + big.value.to_string() + " " + big.status.to_string() + "\n";

  const Decfloat34 nan = Decfloat34::from_string("NaN").value;
  out += std::string("NaN == NaN: ") + (nan == nan ? "true" : "false") +
         ", NaN != NaN: " + (nan != nan ? "true" : "false") + "\n";

  char text[NUMVALE_DECIMAL_TEXT_SIZE];
  const size_t length = (Decfloat34(1u) / Decfloat34(-8)).write_text(text);
  out += "1 / -8 = " + std::string(text, length) + "\n";

  const Int128 max =
      Int128::from_string("170141183460469231731687303715884105727").value;
  const auto wrapped = checked_add(max, 1);
  out += "max + 1 = " + wrapped.value.to_string() +
         (wrapped.overflow ? " (overflow)" : "") + "\n";

  const auto by_zero = div(Int128(-7), 0);
  out += "-7 / 0 = " + by_zero.quotient.to_string() + " rem " +
         by_zero.remainder.to_string() + (by_zero.error ? " (error)" : "") +
         "\n";
  return out;
}

}  // namespace numvale_wrapper_test
