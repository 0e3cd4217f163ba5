// Decfloat34 records in: Decfloat34ToString, Decfloat34Add, Decfloat34Div
// and Decfloat34Compare, on any 32 bytes (two records, missing bytes zero),
// non-canonical encodings included.
//
// A record's value is what its fields say (DecodedText); printing it and
// reading the text back gives that value in canonical form, byte for byte
// the text decNumber's decimal128ToString prints, and every operation gives
// the same result on a record as on its canonical form. Each export also
// gives what decNumber's own call sequence gives (decoded by
// decimal128ToNumber, computed, encoded by decimal128FromNumber), with
// decNumber linked from the library's build.
#include <algorithm>
#include <string>

#include "decnumber_oracle.h"
#include "fuzz_support.h"

namespace numvale::fuzz {
namespace {

using Operation = int32_t (*)(Decfloat34*, const Decfloat34*);

// a op b on copies, checking the return value and that b is not written.
Decfloat34 Apply(Operation operation, Decfloat34 a, const Decfloat34& b) {
  const Decfloat34 operand = b;
  NUMVALE_FUZZ_CHECK(operation(&a, &operand) == 0);
  NUMVALE_FUZZ_CHECK(Same(operand, b));
  return a;
}

bool IsInfinite(const Decfloat34& r) { return (r.bytes[15] & 0x7C) == 0x78; }

// The record as the library reads it, checked against its fields.
Decfloat34 Canonical(const Decfloat34& record) {
  const std::string text = Print(record);
  NUMVALE_FUZZ_CHECK(text == decnumber::ScientificText(record));
  const Decfloat34 canonical = ReadExactly(text);
  NUMVALE_FUZZ_CHECK(Same(canonical, ReadExactly(DecodedText(record))));
  NUMVALE_FUZZ_CHECK(Print(canonical) == text);
  return canonical;
}

void CheckOperation(Operation operation, const Decfloat34& a,
                    const Decfloat34& b, const Decfloat34& canonical_a,
                    const Decfloat34& canonical_b) {
  const Decfloat34 result = Apply(operation, a, b);
  CheckCanonical(result);
  NUMVALE_FUZZ_CHECK(Same(result, Apply(operation, canonical_a, canonical_b)));
  // One record for both arguments.
  Decfloat34 both = a;
  NUMVALE_FUZZ_CHECK(operation(&both, &both) == 0);
  NUMVALE_FUZZ_CHECK(Same(both, Apply(operation, a, a)));
}

}  // namespace
}  // namespace numvale::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace numvale::fuzz;
  const Decfloat34 a = RecordAt<Decfloat34>(data, size, 0);
  const Decfloat34 b = RecordAt<Decfloat34>(data, size, 1);
  const Decfloat34 canonical_a = Canonical(a), canonical_b = Canonical(b);

  CheckOperation(Decfloat34Add, a, b, canonical_a, canonical_b);
  CheckOperation(Decfloat34Div, a, b, canonical_a, canonical_b);
  NUMVALE_FUZZ_CHECK(
      Same(Apply(Decfloat34Add, a, b), numvale::decnumber::Add(a, b)));
  NUMVALE_FUZZ_CHECK(
      Same(Apply(Decfloat34Div, a, b), numvale::decnumber::Divide(a, b)));
  NUMVALE_FUZZ_CHECK(Decfloat34Compare(&a, &b) ==
                     numvale::decnumber::Decfloat34Compare(&a, &b));
  if (!IsNaN(a) || !IsNaN(b)) {
    // Of two NaNs the first one's payload wins; else order does not matter.
    NUMVALE_FUZZ_CHECK(
        Same(Apply(Decfloat34Add, a, b), Apply(Decfloat34Add, b, a)));
  }
  // Identities that leave a value as it is, in canonical form.
  Decfloat34 one, zero;
  Decfloat34FromUInt32(&one, 1);
  Decfloat34FromString(&zero, "0E+6111");
  if (!IsNaN(a)) {
    NUMVALE_FUZZ_CHECK(Same(Apply(Decfloat34Div, a, one), canonical_a));
  }
  const bool nonzero_finite =
      !IsNaN(a) && !IsInfinite(a) && Decfloat34Compare(&a, &zero) != 0;
  if (nonzero_finite) {
    NUMVALE_FUZZ_CHECK(Same(Apply(Decfloat34Add, a, zero), canonical_a));
  }

  const int32_t order = Decfloat34Compare(&a, &b);
  NUMVALE_FUZZ_CHECK(order >= -1 && order <= 1);
  NUMVALE_FUZZ_CHECK(Decfloat34Compare(&b, &a) == -order);
  NUMVALE_FUZZ_CHECK(Decfloat34Compare(&canonical_a, &canonical_b) == order);
  NUMVALE_FUZZ_CHECK(Decfloat34Compare(&a, &a) == 0);
  NUMVALE_FUZZ_CHECK(Decfloat34Compare(&a, &canonical_a) == 0);

  // The text exports agree with the record exports on the printed records.
  const std::string text_a = Print(a), text_b = Print(b);
  NUMVALE_FUZZ_CHECK(DecimalCompare(text_a.c_str(), text_b.c_str()) == order);
  const std::string sum =
      PrintInto(NUMVALE_DECIMAL_TEXT_SIZE, [&](char* buffer) {
        std::memcpy(buffer, text_b.c_str(), text_b.size() + 1);
        DecimalAdd(text_a.c_str(), buffer);
      });
  NUMVALE_FUZZ_CHECK(
      SameValue(ReadWithoutLoss(sum), Apply(Decfloat34Add, a, b)));
  return 0;
}
