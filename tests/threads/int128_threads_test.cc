// The integer exports called from eight threads at once give each thread
// what one call alone gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support.h"
#include "threads/concurrency.h"

namespace numvale::test {
namespace {

Int128 Read(const char* text) {
  Int128 record;
  // The return value is dropped, so callers must pass text that is in range and has digits.
  Int128FromString(&record, text);
  return record;
}

std::string Outcome(const Int128& record, int32_t returned) {
  return Hex(record) + " returned " + std::to_string(returned);
}

TEST(Threads, IntegerExportsGiveEveryThreadTheResultOfOneCallAlone) {
  // Read-only inputs that every thread shares.
  const char* const kMinimumText =
      " \t-170141183460469231731687303715884105728";
  const Int128 kMaximum = Read("170141183460469231731687303715884105727");
  const Int128 kMinimum = Read(kMinimumText);
  // The value is -7, so the calls below also cover a negative addend and divisor.
  const Int128 kSeven = Read("-7");

  const std::vector<Call> calls = {
      {"Int128FromString",
       [&] {
         Int128 r;
         return Outcome(r, Int128FromString(&r, kMinimumText));
       }},
      {"Int128FromString, out of range",
       [] {
         Int128 r;
         // The text is 2^128 + 1, beyond the signed range, so the record and return value of a
         // failed read must repeat too.
         return Outcome(r, Int128FromString(
                               &r, "340282366920938463463374607431768211457"));
       }},
      {"Int128ToString",
       [&] {
         char text[NUMVALE_INT128_TEXT_MAX];
         const int32_t length = Int128ToString(&kMinimum, text);
         // The string is cut by the returned length, so a wrong length shows up as a different
         // text.
         return std::string(text, static_cast<size_t>(length));
       }},
      {"Int128Add",
       [&] {
         Int128 sum = kMaximum;
         // The second argument is both addend and result, hence the private copy of kMaximum. Here
         // 2^127 - 1 plus -7 stays in range.
         return Outcome(sum, Int128Add(&kSeven, &sum));
       }},
      {"Int128Div",
       [&] {
         Int128 quotient = kMaximum, remainder;
         // The quotient record enters as the dividend. The remainder has no value until the export
         // writes it, which relies on the divisor not being zero. Here the remainder is 1, with
         // the sign of the dividend.
         const int32_t returned = Int128Div(&quotient, &kSeven, &remainder);
         return Outcome(quotient, returned) + ", remainder " + Hex(remainder);
       }},
      {"Int128Compare",
       [&] { return std::to_string(Int128Compare(&kMinimum, &kSeven)); }},
  };
  EXPECT_EQ(std::vector<std::string>{}, OutcomesThatDifferOnThreads(calls));
}

}  // namespace
}  // namespace numvale::test
