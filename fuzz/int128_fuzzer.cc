// Int128 records and integer text in: Int128FromString, Int128ToString,
// Int128Add, Int128Div and Int128Compare, checked against the compiler's
// own 128-bit arithmetic. The input is two records (32 bytes, missing
// bytes zero) followed by a text.
#include <algorithm>
#include <string>

#include "fuzz_support.h"

namespace numvale::fuzz {
namespace {

using Unsigned = unsigned __int128;
using Signed = __int128;

// As an unsigned magnitude this is 2^127, one more than the largest Int128 and exactly the
// magnitude of the smallest.
constexpr Unsigned kSignBit = Unsigned{1} << 127;

// Copies the native bytes, so the record has its least significant byte first only on a
// little-endian host.
Int128 Record(Unsigned value) {
  Int128 record;
  std::memcpy(record.bytes, &value, sizeof record.bytes);
  return record;
}

Unsigned Value(const Int128& record) {
  Unsigned value;
  std::memcpy(&value, record.bytes, sizeof value);
  return value;
}

Signed SignedValue(const Int128& record) {
  return static_cast<Signed>(Value(record));
}

// The negation is done unsigned because the minimum has no positive counterpart: -2^127 becomes
// the magnitude 2^127. The loop runs at least once, so zero gives "0".
std::string DecimalText(Signed value) {
  Unsigned magnitude = value < 0 ? Unsigned{0} - static_cast<Unsigned>(value)
                                 : static_cast<Unsigned>(value);
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude);
  return value < 0 ? "-" + digits : digits;
}

bool IsIntegerSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// What Int128FromString writes and returns, from its documented rules.
std::pair<Unsigned, int32_t> ReadAsDocumented(const char* text) {
  const char* p = text;
  while (IsIntegerSpace(*p)) ++p;
  const bool negative = *p == '-';
  // Takes one sign at most, so "--5" stops at the second '-' and counts as text without digits.
  if (*p == '-' || *p == '+') ++p;
  while (IsIntegerSpace(*p)) ++p;
  if (!IsDigit(*p)) return {0, 1};
  Unsigned value = 0;
  for (; IsDigit(*p); ++p) {
    const unsigned digit = static_cast<unsigned>(*p - '0');
    // Tested before multiplying, since afterwards the wrap could no longer be seen. The largest
    // Unsigned ends in 455: with the leading digits ending in 45, a last digit 5 gives a limit
    // equal to value and passes, while 6 lowers the limit by one and is caught.
    const bool reaches_2_128 = value > (~Unsigned{0} - digit) / 10;
    value = value * 10 + digit;  // wraps at the digit that reaches 2^128
    // Digits after this one are not folded in and the sign is not applied, so the text of 2^128
    // gives 0 with result 1.
    if (reaches_2_128) return {value, 1};
  }
  // Only a negative text may reach 2^127. Out-of-range values go back without negation: the text
  // of -(2^127 + 1) yields the bits of 2^127 + 1.
  if (value > kSignBit || (value == kSignBit && !negative)) return {value, 1};
  return {negative ? Unsigned{0} - value : value, 0};
}

void CheckRead(const std::string& text) {
  // Starts from a nonzero pattern so that a result left unwritten shows, above all for text
  // without digits, which must store 0.
  Int128 record = Record(0x5A5A5A5A);
  const int32_t result = Int128FromString(&record, text.c_str());
  const auto [value, expected] = ReadAsDocumented(text.c_str());
  NUMVALE_FUZZ_CHECK(result == expected);
  NUMVALE_FUZZ_CHECK(Value(record) == value);
}

// Int128ToString into a buffer of exactly 40 bytes: the text is the value's
// decimal form, bytes after it untouched, and it reads back as the record.
void CheckPrint(const Int128& record) {
  constexpr size_t kSize = NUMVALE_INT128_TEXT_MAX;
  char* buffer = static_cast<char*>(std::malloc(kSize));
  std::memset(buffer, '#', kSize);
  const int32_t length = Int128ToString(&record, buffer);
  // Must come before the string and the scan below, which both use length as an offset into the
  // buffer.
  NUMVALE_FUZZ_CHECK(length >= 1 && length <= NUMVALE_INT128_TEXT_MAX);
  const std::string text(buffer, static_cast<size_t>(length));
  NUMVALE_FUZZ_CHECK(std::all_of(buffer + length, buffer + kSize,
                                 [](char c) { return c == '#'; }));
  std::free(buffer);
  NUMVALE_FUZZ_CHECK(text == DecimalText(SignedValue(record)));
  Int128 back;
  NUMVALE_FUZZ_CHECK(Int128FromString(&back, text.c_str()) == 0);
  NUMVALE_FUZZ_CHECK(Same(back, record));
}

void CheckAdd(const Int128& a, const Int128& b) {
  const Int128 addend = a;
  Int128 sum = b;
  const int32_t overflow = Int128Add(&addend, &sum);
  Signed expected;
  // The builtin stores the wrapped sum even when it reports overflow, so expected is valid for the
  // next check in both cases.
  NUMVALE_FUZZ_CHECK(
      overflow ==
      (__builtin_add_overflow(SignedValue(a), SignedValue(b), &expected) ? 1
                                                                         : 0));
  NUMVALE_FUZZ_CHECK(SignedValue(sum) == expected);
  NUMVALE_FUZZ_CHECK(Same(addend, a));
  // One record for both arguments.
  Int128 both = a, other = a;
  // The same sum with two separate records serves as the reference for the shared-record call.
  const Int128 copy = a;
  NUMVALE_FUZZ_CHECK(Int128Add(&both, &both) == Int128Add(&copy, &other));
  NUMVALE_FUZZ_CHECK(Same(both, other));
}

struct Division {
  Int128 dividend, remainder;
  int32_t result;
};

// The documented outcome of dividend / divisor with the remainder record
// holding `remainder` on entry.
Division DivideAsDocumented(const Int128& dividend, const Int128& divisor,
                            const Int128& remainder) {
  const Signed n = SignedValue(dividend), d = SignedValue(divisor);
  if (d == 0) return {dividend, remainder, 1};
  // Kept away from the operators below, because this quotient, 2^127, does not fit Signed and the
  // division would be undefined.
  if (Value(dividend) == kSignBit && d == -1) return {dividend, Record(0), 1};
  return {Record(static_cast<Unsigned>(n / d)),
          Record(static_cast<Unsigned>(n % d)), 0};
}

void CheckDivide(const Int128& a, const Int128& b) {
  // A recognisable remainder, so that a write on a zero divisor is noticed.
  const Int128 untouched = Record(0x0123456789ABCDEF);
  const Division expected = DivideAsDocumented(a, b, untouched);
  Int128 dividend = a, remainder = untouched;
  const Int128 divisor = b;
  NUMVALE_FUZZ_CHECK(Int128Div(&dividend, &divisor, &remainder) ==
                     expected.result);
  NUMVALE_FUZZ_CHECK(Same(dividend, expected.dividend));
  NUMVALE_FUZZ_CHECK(Same(remainder, expected.remainder));
  NUMVALE_FUZZ_CHECK(Same(divisor, b));

  // One record for dividend and divisor.
  const Division itself = DivideAsDocumented(a, a, untouched);
  Int128 both = a;
  remainder = untouched;
  NUMVALE_FUZZ_CHECK(Int128Div(&both, &both, &remainder) == itself.result);
  NUMVALE_FUZZ_CHECK(Same(both, itself.dividend));
  NUMVALE_FUZZ_CHECK(Same(remainder, itself.remainder));

  // One record for divisor and remainder: the remainder is written last.
  const Division shared = DivideAsDocumented(a, b, b);
  dividend = a;
  // The expected entry remainder is b too, so a zero divisor must leave this record zero.
  Int128 divisor_and_remainder = b;
  NUMVALE_FUZZ_CHECK(Int128Div(&dividend, &divisor_and_remainder,
                               &divisor_and_remainder) == shared.result);
  NUMVALE_FUZZ_CHECK(Same(dividend, shared.dividend));
  NUMVALE_FUZZ_CHECK(Same(divisor_and_remainder, shared.remainder));
}

void CheckCompare(const Int128& a, const Int128& b) {
  const Signed x = SignedValue(a), y = SignedValue(b);
  const int32_t order = Int128Compare(&a, &b);
  NUMVALE_FUZZ_CHECK(order == (x < y ? -1 : x > y ? 1 : 0));
  NUMVALE_FUZZ_CHECK(Int128Compare(&a, &a) == 0);
}

}  // namespace
}  // namespace numvale::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace numvale::fuzz;
  const Int128 a = RecordAt<Int128>(data, size, 0);
  const Int128 b = RecordAt<Int128>(data, size, 1);
  // The size test also keeps size - 32 from wrapping on short inputs.
  const std::string text =
      size > 32
          ? std::string(reinterpret_cast<const char*>(data) + 32, size - 32)
          : std::string();
  // Passing c_str() cuts the text at its first NUL.
  CheckRead(text.c_str());
  CheckPrint(a);
  CheckPrint(b);
  CheckAdd(a, b);
  CheckDivide(a, b);
  // Swapping the operands lets each record act as dividend and as divisor.
  CheckDivide(b, a);
  CheckCompare(a, b);
  CheckCompare(b, a);
  return 0;
}
