// The decimal exports called from eight threads at once give each thread
// what one call alone gives: each call keeps nothing between calls and touches
// only its own records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support.h"
#include "threads/concurrency.h"

namespace numvale::test {
namespace {

// Shows the record's bytes and the return value together, so a change in either one counts as a
// difference. The record comes by reference because callers write Outcome(r, F(&r, ...)): the body
// reads r after F has filled it, whereas a by-value copy could be taken before.
std::string Outcome(const Decfloat34& record, long long returned) {
  return Hex(record) + " returned " + std::to_string(returned);
}

// DecimalAdd's right text in a buffer of its own.
std::string TextSum(const char* left, const char* right) {
  char buffer[NUMVALE_DECIMAL_TEXT_SIZE];
  // DecimalAdd replaces its second argument with the sum, so the literal is first copied into
  // writable storage local to this call.
  std::snprintf(buffer, sizeof buffer, "%s", right);
  return DecimalAdd(left, buffer) == buffer ? buffer : "not the buffer";
}

TEST(Threads, DecimalExportsGiveEveryThreadTheResultOfOneCallAlone) {
  // Read-only inputs that every thread shares.
  const char* const kLongText =
      "-1234567890123456789012345678901234567890123456789.5000000000001E-60";
  const Decfloat34 kOneThird = Dec("0.3333333333333333333333333333333333");
  const Decfloat34 kThree = Dec("3");
  const Decfloat34 kLargest = Dec("9.999999999999999999999999999999999E+6144");
  const Decfloat16 kSmallest64 = Decfloat16Bits(0x0000000000000001);
  const Decfloat16 kLargest64 = Decfloat16Bits(0x77FCFF3FCFF3FCFF);

  // The lambdas capture the inputs by reference and run on several threads at once, so each may
  // write only its own locals. The inputs outlive them, as the threads are joined before the
  // helper returns.
  const std::vector<Call> calls = {
      {"Decfloat34Zero",
       [] {
         Decfloat34 r;
         // Compares the returned pointer instead of printing it, since the address of r differs
         // from thread to thread.
         const bool same = Decfloat34Zero(&r) == &r;
         return Outcome(r, same);
       }},
      {"Decfloat34FromUInt32",
       [] {
         Decfloat34 r;
         const bool same = Decfloat34FromUInt32(&r, 4294967295u) == &r;
         return Outcome(r, same);
       }},
      {"Decfloat34FromString, rounded",
       [&] {
         Decfloat34 r;
         return Outcome(r, Decfloat34FromString(&r, kLongText));
       }},
      {"Decfloat34FromString, overflow",
       [] {
         Decfloat34 r;
         // One past the largest exponent: Infinity, with status 0xA20 shown as 2592.
         return Outcome(r, Decfloat34FromString(&r, "1E+6145"));
       }},
      {"Decfloat34ToString",
       [&] {
         char text[NUMVALE_DECIMAL_TEXT_SIZE];
         const int32_t length = Decfloat34ToString(&kLargest, text);
         return std::string(text) + " returned " + std::to_string(length);
       }},
      {"Decfloat16ToDecfloat34",
       [&] {
         Decfloat34 r;
         return Outcome(r, Decfloat16ToDecfloat34(&r, &kLargest64));
       }},
      {"Decfloat34Add",
       [&] {
         // Works on a copy, because the sum overwrites the first operand and kOneThird is shared.
         Decfloat34 r = kOneThird;
         return Outcome(r, Decfloat34Add(&r, &kLargest));
       }},
      {"Decfloat34Div",
       [&] {
         Decfloat34 r = kOneThird;
         return Outcome(r, Decfloat34Div(&r, &kThree));
       }},
      {"Decfloat34Compare",
       [&] { return std::to_string(Decfloat34Compare(&kOneThird, &kThree)); }},
      {"DecimalAdd", [&] { return TextSum(kLongText, "1E+4"); }},
      {"DecimalCompare",
       [&] { return std::to_string(DecimalCompare("-0.5", kLongText)); }},
      {"Decimal64Compare",
       [&] {
         return std::to_string(Decimal64Compare(&kSmallest64, &kLargest64));
       }},
  };
  // Comparing with an empty list makes a failure print the differing outcomes. A result that is
  // wrong in the same way every time passes here.
  EXPECT_EQ(std::vector<std::string>{}, OutcomesThatDifferOnThreads(calls));
}

}  // namespace
}  // namespace numvale::test
