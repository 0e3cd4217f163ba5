// Replays one differential case (a line written by oracle.py) through the
// library and says whether the library agrees with the oracle.
#ifndef NUMVALE_TESTS_DIFFERENTIAL_VECTOR_CHECK_H_
#define NUMVALE_TESTS_DIFFERENTIAL_VECTOR_CHECK_H_

#include <string>

namespace numvale::test {

struct Verdict {
  std::string export_name;  // the line's first field
  bool agrees = false;
  std::string difference;  // what the library did instead, when it differs
};

// Runs the case on `line` (without its newline). A line that cannot be
// read is a disagreement too, so a broken vector file cannot pass.
Verdict CheckCase(const std::string& line);

}  // namespace numvale::test

#endif  // NUMVALE_TESTS_DIFFERENTIAL_VECTOR_CHECK_H_
