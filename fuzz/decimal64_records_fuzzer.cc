// Decimal64 records in: Decfloat16ToDecfloat34 and Decimal64Compare, on any
// 16 bytes (two records, missing bytes zero), non-canonical encodings
// included.
//
// Widening keeps the value that the record's fields say, exactly and in
// canonical form, a signalling NaN signalling; the order of two records is
// the order of their widened values, and the order that decNumber's own
// call sequence gives (decimal64ToNumber, decNumberCompare under the
// decimal64 context), as does comparison on binary coefficients
// (decimal/fast_paths.h) where both records are finite.
#include <algorithm>

#include "decimal/fast_paths.h"
#include "decnumber_oracle.h"
#include "fuzz_support.h"

namespace numvale::fuzz {
namespace {

Decfloat34 Widen(const Decfloat16& narrow) {
  Decfloat34 wide;
  NUMVALE_FUZZ_CHECK(Decfloat16ToDecfloat34(&wide, &narrow) == 0);
  CheckCanonical(wide);
  NUMVALE_FUZZ_CHECK(Same(wide, ReadExactly(DecodedText(narrow))));
  return wide;
}

// -2 where either record is not finite.
int32_t BinaryOrder(const Decimal64& a, const Decimal64& b) {
  decimal64 left, right;
  std::memcpy(&left, a.bytes, sizeof left);
  std::memcpy(&right, b.bytes, sizeof right);
  decimal::Finite x, y;
  if (!decimal::DecodeDecimal64(left, &x) ||
      !decimal::DecodeDecimal64(right, &y))
    return -2;
  return decimal::CompareFinite(x, y);
}

}  // namespace
}  // namespace numvale::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace numvale::fuzz;
  const Decimal64 a = RecordAt<Decimal64>(data, size, 0);
  const Decimal64 b = RecordAt<Decimal64>(data, size, 1);
  const Decfloat34 wide_a = Widen(a), wide_b = Widen(b);

  const int32_t order = Decimal64Compare(&a, &b);
  NUMVALE_FUZZ_CHECK(order >= -1 && order <= 1);
  NUMVALE_FUZZ_CHECK(order == numvale::decnumber::Decimal64Compare(&a, &b));
  const int32_t binary_order = BinaryOrder(a, b);
  NUMVALE_FUZZ_CHECK(binary_order == -2 || binary_order == order);
  NUMVALE_FUZZ_CHECK(Decimal64Compare(&b, &a) == -order);
  NUMVALE_FUZZ_CHECK(Decfloat34Compare(&wide_a, &wide_b) == order);
  const Decimal64 copy = a;
  NUMVALE_FUZZ_CHECK(Decimal64Compare(&a, &a) == 0);
  NUMVALE_FUZZ_CHECK(Decimal64Compare(&a, &copy) == 0);
  return 0;
}
