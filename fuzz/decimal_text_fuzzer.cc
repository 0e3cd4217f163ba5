// Decimal text in: Decfloat34FromString, DecimalAdd and DecimalCompare.
//
// The input is two texts separated by a NUL byte (the second one empty when
// there is none). Each is read on its own, then both go through the text
// exports, which must agree with the record exports on the records read,
// and with decNumber reading each whole text itself: the library shortens
// every text of more than 42 characters before decNumber sees it.
#include <algorithm>
#include <string>

#include "decnumber_oracle.h"
#include "fuzz_support.h"

namespace numvale::fuzz {
namespace {

// What text that breaks the syntax reads as: a positive quiet NaN.
constexpr Decfloat34 kQuietNaN = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7C}};

// Reads text, checking the status word against the text's syntax and the
// record written.
Decfloat34 Read(const std::string& text) {
  Decfloat34 record;
  const uint32_t status = Decfloat34FromString(&record, text.c_str());
  const decnumber::Reading direct = decnumber::Read(text);
  NUMVALE_FUZZ_CHECK(Same(record, direct.record) && status == direct.status);
  NUMVALE_FUZZ_CHECK((status & ~kStatusBits) == 0);
  const bool syntax_error = (status & NUMVALE_CONVERSION_SYNTAX) != 0;
  NUMVALE_FUZZ_CHECK(syntax_error != IsReadableText(text));
  if (syntax_error) {
    NUMVALE_FUZZ_CHECK(status == NUMVALE_CONVERSION_SYNTAX);
    NUMVALE_FUZZ_CHECK(Same(record, kQuietNaN));
  }
  // A lost digit rounds; underflow and overflow lose digits.
  const auto implies = [status](uint32_t condition, uint32_t consequence) {
    return !(status & condition) || (status & consequence) == consequence;
  };
  NUMVALE_FUZZ_CHECK(implies(NUMVALE_INEXACT, NUMVALE_ROUNDED));
  NUMVALE_FUZZ_CHECK(
      implies(NUMVALE_UNDERFLOW, NUMVALE_INEXACT | NUMVALE_SUBNORMAL));
  NUMVALE_FUZZ_CHECK(implies(NUMVALE_OVERFLOW, NUMVALE_INEXACT));
  CheckCanonical(record);
  return record;
}

// DecimalAdd(left, buffer) with `right` in a buffer of exactly 43 bytes;
// what it leaves there.
std::string TextSum(const char* left, const std::string& right) {
  return PrintInto(NUMVALE_DECIMAL_TEXT_SIZE, [&](char* buffer) {
    std::memcpy(buffer, right.c_str(), right.size() + 1);
    NUMVALE_FUZZ_CHECK(DecimalAdd(left, buffer) == buffer);
  });
}

// The same, with one buffer for both texts.
std::string TextSumOfItself(const std::string& text) {
  return PrintInto(NUMVALE_DECIMAL_TEXT_SIZE, [&](char* buffer) {
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    NUMVALE_FUZZ_CHECK(DecimalAdd(buffer, buffer) == buffer);
  });
}

void CheckSum(const std::string& left, const std::string& right) {
  const std::string sum = TextSum(left.c_str(), right);
  NUMVALE_FUZZ_CHECK(sum == decnumber::TextSum(left, right));
  NUMVALE_FUZZ_CHECK(IsPrintedText(sum, Form::kEngineering));
  Decfloat34 expected = Read(left);
  const Decfloat34 addend = Read(right);
  Decfloat34Add(&expected, &addend);
  // Engineering form keeps the value but may not keep the exponent.
  NUMVALE_FUZZ_CHECK(SameValue(ReadWithoutLoss(sum), expected));
}

void CheckOrder(const std::string& left, const std::string& right) {
  const int32_t order = DecimalCompare(left.c_str(), right.c_str());
  NUMVALE_FUZZ_CHECK(order >= -1 && order <= 1);
  NUMVALE_FUZZ_CHECK(order == decnumber::TextOrder(left, right));
  NUMVALE_FUZZ_CHECK(DecimalCompare(right.c_str(), left.c_str()) == -order);
  const Decfloat34 a = Read(left), b = Read(right);
  NUMVALE_FUZZ_CHECK(Decfloat34Compare(&a, &b) == order);
  NUMVALE_FUZZ_CHECK(DecimalCompare(left.c_str(), left.c_str()) == 0);
  const std::string copy = left;
  NUMVALE_FUZZ_CHECK(DecimalCompare(left.c_str(), copy.c_str()) == 0);
}

}  // namespace
}  // namespace numvale::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace numvale::fuzz;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t separator = input.find('\0');
  const std::string left = input.substr(0, separator);
  std::string right = separator == std::string::npos
                          ? std::string()
                          : std::string(input.c_str() + separator + 1);
  // DecimalAdd writes over its right text, so that one fits its buffer.
  right.resize(std::min<size_t>(right.size(), NUMVALE_DECIMAL_TEXT_SIZE - 1));
  const std::string short_left = left.substr(
      0, std::min<size_t>(left.size(), NUMVALE_DECIMAL_TEXT_SIZE - 1));

  Read(left);
  CheckSum(left, right);
  CheckSum(right, short_left);
  NUMVALE_FUZZ_CHECK(TextSumOfItself(short_left) ==
                     TextSum(short_left.c_str(), short_left));
  CheckOrder(left, right);
  return 0;
}
