/*
 * Replays one recorded call of a numvale export and says whether the library still gives the
 * recorded outcome. CheckCase splits the line at whitespace and looks its first field up in a
 * table of checkers. The chosen checker decodes operands and expected results from the remaining
 * fields, makes the call and compares what comes back. An empty string means agreement; otherwise
 * the string describes the mismatch or the malformed field, so a bad line counts as a difference
 * and is not skipped.
 */
#include "differential/vector_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "numvale.h"
#include "support.h"

namespace numvale::test {
namespace {

// The fields of a case line, and the readers that turn them into operands;
// each reader returns false when its field is malformed.
using Fields = std::vector<std::string>;

// A text: a quote, then the bytes with %XX escapes.
bool ReadText(const std::string& field, std::string* text) {
  // The leading quote keeps an empty text visible as a field of its own: a lone quote reads as "",
  // where splitting at whitespace would have dropped it.
  if (field.empty() || field[0] != '\'') return false;
  text->clear();
  for (size_t i = 1; i < field.size(); ++i) {
    if (field[i] != '%') {
      *text += field[i];
      continue;
    }
    // Both digits must lie inside the field: in '%4 the size is 3 and i is 1, so 1 + 2 >= 3
    // rejects the cut-off escape.
    if (i + 2 >= field.size()) return false;
    const int high = HexDigit(field[i + 1]);
    const int low = HexDigit(field[i + 2]);
    if (high < 0 || low < 0) return false;
    *text += static_cast<char>(high * 16 + low);
    // Together with the loop's own increment this steps over all three characters, so '1%202 reads
    // as "1 2".
    i += 2;
  }
  // The texts reach the library as C strings, so a %00 would silently end the operand early; such
  // a case is malformed.
  return text->find('\0') == std::string::npos;
}

// A status word (8 hexadecimal digits) or an order (-1, 0 or 1).
bool ReadInteger(const std::string& field, int base, long* value) {
  // strtol reads an empty string as 0 and leaves end at the terminator, which would pass the test
  // below as a valid zero.
  if (field.empty()) return false;
  char* end = nullptr;
  *value = std::strtol(field.c_str(), &end, base);
  return *end == '\0';
}

// The outcome of one check: empty when the library agrees.
std::string Mismatch(const std::string& what, const std::string& got,
                     const std::string& expected) {
  return what + ": got " + got + ", expected " + expected;
}

std::string CheckFromString(const Fields& f) {
  std::string text;
  Decfloat34 expected;
  long status = 0;
  if (f.size() != 4 || !ReadText(f[1], &text) || !FromImage(f[2], &expected) ||
      !ReadInteger(f[3], 16, &status)) {
    return "malformed case";
  }
  Decfloat34 result;
  const uint32_t got = Decfloat34FromString(&result, text.c_str());
  // Record and status are both compared before returning, so one report can show two mismatches
  // joined by "; ".
  std::string out;
  if (std::memcmp(&result, &expected, sizeof result) != 0) {
    out = Mismatch("record", Image(result), f[2]);
  }
  if (got != static_cast<uint32_t>(status)) {
    // Eight digits, like the field in the case line, so the two values line up in the message;
    // with the terminator they take 9 of the 16 bytes.
    char image[16];
    std::snprintf(image, sizeof image, "%08X", got);
    out += (out.empty() ? "" : "; ") + Mismatch("status", image, f[3]);
  }
  return out;
}

std::string CheckToString(const Fields& f) {
  Decfloat34 value;
  std::string expected;
  if (f.size() != 3 || !FromImage(f[1], &value) || !ReadText(f[2], &expected)) {
    return "malformed case";
  }
  char text[NUMVALE_DECIMAL_TEXT_SIZE];
  const int32_t length = Decfloat34ToString(&value, text);
  // This compares up to the terminator, so the returned length needs its own check: for "1.5" it
  // must be 3, without the terminator.
  if (text != expected) return Mismatch("text", text, expected);
  if (length != static_cast<int32_t>(expected.size())) {
    return Mismatch("length", std::to_string(length),
                    std::to_string(expected.size()));
  }
  return "";
}

// Decfloat34Add and Decfloat34Div: a := a op b.
template <int32_t (*kOperation)(Decfloat34*, const Decfloat34*)>
std::string CheckArithmetic(const Fields& f) {
  Decfloat34 a, b, expected;
  if (f.size() != 4 || !FromImage(f[1], &a) || !FromImage(f[2], &b) ||
      !FromImage(f[3], &expected)) {
    return "malformed case";
  }
  // The result replaces a, so from here on Image(a) shows the result; the operand itself survives
  // only in f[1].
  const int32_t returned = kOperation(&a, &b);
  if (std::memcmp(&a, &expected, sizeof a) != 0) {
    return Mismatch("record", Image(a), f[3]);
  }
  if (returned != 0) return Mismatch("return", std::to_string(returned), "0");
  return "";
}

// The order must match exactly: a 2 where the case says 1 is a difference, although both mean
// greater.
std::string CheckOrder(int32_t got, const std::string& field) {
  long expected = 0;
  if (!ReadInteger(field, 10, &expected)) return "malformed case";
  if (got != expected) return Mismatch("order", std::to_string(got), field);
  return "";
}

template <typename Record, int32_t (*kCompare)(const Record*, const Record*)>
std::string CheckRecordCompare(const Fields& f) {
  // Record sets both the type that the two images are decoded into and the type kCompare takes, so
  // one body serves decimal and integer records.
  Record a, b;
  if (f.size() != 4 || !FromImage(f[1], &a) || !FromImage(f[2], &b)) {
    return "malformed case";
  }
  return CheckOrder(kCompare(&a, &b), f[3]);
}

std::string CheckDecimalAdd(const Fields& f) {
  std::string left, right, expected;
  // The right operand's buffer also receives the sum. The operand must leave room for its
  // terminator, hence >= and not >, or the copy of size() + 1 bytes below would overrun.
  if (f.size() != 4 || !ReadText(f[1], &left) || !ReadText(f[2], &right) ||
      !ReadText(f[3], &expected) || right.size() >= NUMVALE_DECIMAL_TEXT_SIZE) {
    return "malformed case";
  }
  char buffer[NUMVALE_DECIMAL_TEXT_SIZE] = {};
  std::memcpy(buffer, right.c_str(), right.size() + 1);
  const char* returned = DecimalAdd(left.c_str(), buffer);
  if (buffer != expected) return Mismatch("text", buffer, expected);
  if (returned != buffer) return "returned pointer is not the right buffer";
  return "";
}

std::string CheckDecimalCompare(const Fields& f) {
  std::string left, right;
  if (f.size() != 4 || !ReadText(f[1], &left) || !ReadText(f[2], &right)) {
    return "malformed case";
  }
  return CheckOrder(DecimalCompare(left.c_str(), right.c_str()), f[3]);
}

std::string CheckWiden(const Fields& f) {
  Decfloat16 narrow;
  Decfloat34 expected, result;
  if (f.size() != 3 || !FromImage(f[1], &narrow) ||
      !FromImage(f[2], &expected)) {
    return "malformed case";
  }
  const int32_t returned = Decfloat16ToDecfloat34(&result, &narrow);
  if (std::memcmp(&result, &expected, sizeof result) != 0) {
    return Mismatch("record", Image(result), f[2]);
  }
  if (returned != 0) return Mismatch("return", std::to_string(returned), "0");
  return "";
}

// Int128FromString: the record and the returned integer.
std::string CheckIntFromString(const Fields& f) {
  std::string text;
  Int128 expected;
  long returned = 0;
  if (f.size() != 4 || !ReadText(f[1], &text) || !FromImage(f[2], &expected) ||
      !ReadInteger(f[3], 10, &returned)) {
    return "malformed case";
  }
  Int128 result;
  const int32_t got = Int128FromString(&result, text.c_str());
  if (std::memcmp(&result, &expected, sizeof result) != 0) {
    return Mismatch("record", Image(result), f[2]);
  }
  if (got != returned) return Mismatch("return", std::to_string(got), f[3]);
  return "";
}

// Int128ToString writes the text without a terminator and leaves the rest
// of the buffer alone.
std::string CheckIntToString(const Fields& f) {
  Int128 value;
  std::string expected;
  if (f.size() != 3 || !FromImage(f[1], &value) || !ReadText(f[2], &expected)) {
    return "malformed case";
  }
  // The 8 extra bytes give a write past the longest text a place to land where the loop below can
  // see it.
  char text[NUMVALE_INT128_TEXT_MAX + 8];
  std::memset(text, '#', sizeof text);
  const int32_t length = Int128ToString(&value, text);
  // The length is checked before it is used: a negative one cast to size_t would make the string
  // constructor read far outside the buffer.
  if (length != static_cast<int32_t>(expected.size())) {
    return Mismatch("length", std::to_string(length),
                    std::to_string(expected.size()));
  }
  const std::string written(text, static_cast<size_t>(length));
  if (written != expected) return Mismatch("text", written, expected);
  // For "-12" the bytes from index 3 on must still be '#'; a terminator written there would be
  // caught.
  for (size_t i = expected.size(); i < sizeof text; ++i) {
    if (text[i] != '#') return "wrote past the returned length";
  }
  return "";
}

std::string CheckIntAdd(const Fields& f) {
  Int128 a, b, expected;
  long returned = 0;
  if (f.size() != 5 || !FromImage(f[1], &a) || !FromImage(f[2], &b) ||
      !FromImage(f[3], &expected) || !ReadInteger(f[4], 10, &returned)) {
    return "malformed case";
  }
  // The sum lands in the second operand, unlike the decimal arithmetic above, which overwrites the
  // first.
  const int32_t got = Int128Add(&a, &b);
  if (std::memcmp(&b, &expected, sizeof b) != 0) {
    return Mismatch("record", Image(b), f[3]);
  }
  if (got != returned) return Mismatch("return", std::to_string(got), f[4]);
  return "";
}

std::string CheckIntDiv(const Fields& f) {
  Int128 dividend, divisor, remainder, quotient, expected_remainder;
  long returned = 0;
  // The remainder is an input too: f[3] sets what the record holds before the call, so a call that
  // leaves it untouched can be checked against f[5] like any other.
  if (f.size() != 7 || !FromImage(f[1], &dividend) ||
      !FromImage(f[2], &divisor) || !FromImage(f[3], &remainder) ||
      !FromImage(f[4], &quotient) || !FromImage(f[5], &expected_remainder) ||
      !ReadInteger(f[6], 10, &returned)) {
    return "malformed case";
  }
  const int32_t got = Int128Div(&dividend, &divisor, &remainder);
  // The quotient replaces the dividend. Quotient, remainder and return value are all compared, and
  // each mismatch is added to the same report.
  std::string out;
  if (std::memcmp(&dividend, &quotient, sizeof quotient) != 0) {
    out = Mismatch("quotient", Image(dividend), f[4]);
  }
  if (std::memcmp(&remainder, &expected_remainder, sizeof remainder) != 0) {
    out += (out.empty() ? "" : "; ") +
           Mismatch("remainder", Image(remainder), f[5]);
  }
  if (got != returned) {
    out += (out.empty() ? "" : "; ") +
           Mismatch("return", std::to_string(got), f[6]);
  }
  return out;
}

using Checker = std::string (*)(const Fields&);

// Built on the first call and shared afterwards. Returning a reference matters, because CheckCase
// compares an iterator from one call with end() from another, and both must belong to the same
// map.
const std::map<std::string, Checker>& Checkers() {
  static const std::map<std::string, Checker> checkers{
      {"Decfloat34FromString", CheckFromString},
      {"Decfloat34ToString", CheckToString},
      {"Decfloat34Add", CheckArithmetic<Decfloat34Add>},
      {"Decfloat34Div", CheckArithmetic<Decfloat34Div>},
      {"Decfloat34Compare", CheckRecordCompare<Decfloat34, Decfloat34Compare>},
      {"DecimalAdd", CheckDecimalAdd},
      {"DecimalCompare", CheckDecimalCompare},
      {"Decimal64Compare", CheckRecordCompare<Decimal64, Decimal64Compare>},
      {"Decfloat16ToDecfloat34", CheckWiden},
      {"Int128FromString", CheckIntFromString},
      {"Int128ToString", CheckIntToString},
      {"Int128Add", CheckIntAdd},
      {"Int128Div", CheckIntDiv},
      {"Int128Compare", CheckRecordCompare<Int128, Int128Compare>},
  };
  return checkers;
}

}  // namespace

Verdict CheckCase(const std::string& line) {
  Fields fields;
  std::istringstream words(line);
  for (std::string word; words >> word;) fields.push_back(word);
  Verdict verdict;
  if (fields.empty()) {
    // This returns before a name is set, as there is no field to take one from.
    verdict.difference = "empty line";
    return verdict;
  }
  verdict.export_name = fields[0];
  const auto checker = Checkers().find(fields[0]);
  if (checker == Checkers().end()) {
    verdict.difference = "unknown export";
    return verdict;
  }
  verdict.difference = checker->second(fields);
  // Agreement is derived from the text alone, so a checker must return a non-empty string for
  // every failure, malformed fields included.
  verdict.agrees = verdict.difference.empty();
  return verdict;
}

}  // namespace numvale::test
