// Reads the .decTest format of the General Decimal Arithmetic testcases,
// one line at a time: directives ("precision: 34"), "--" comments, and
// cases ("id operation operand... -> result condition...").
#ifndef NUMVALE_TESTS_TESTCASES_DECTEST_H_
#define NUMVALE_TESTS_TESTCASES_DECTEST_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace numvale::test {

// The directives in force; each file sets those it relies on.
struct Context {
  long precision = 0;
  std::string rounding;  // lower case, e.g. "half_even"
  long max_exponent = 0;
  long min_exponent = 0;
  bool clamp = false;
  bool extended = true;
};

struct Case {
  std::string line;                   // as written, for messages
  std::string operation;              // lower case
  std::vector<std::string> operands;  // quotes removed
  std::string result;
  uint32_t conditions = 0;  // an OR of the NUMVALE_* status bits
  Context context;
};

class DecTestReader {
 public:
  // The case on this line, or nothing for a directive, a comment or a
  // blank line. A line that is none of these is returned as a case with
  // operation "unreadable", so that it cannot pass unnoticed.
  std::optional<Case> Read(const std::string& line);

 private:
  Context context_;
};

// True for a "#" followed by exactly `digits` hexadecimal digits.
bool IsHex(const std::string& token, size_t digits);

}  // namespace numvale::test

#endif  // NUMVALE_TESTS_TESTCASES_DECTEST_H_
