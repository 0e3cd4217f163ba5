// The runner's own decimal64 encoder: no export writes a decimal64 record,
// yet the decimal64 comparison cases give their operands as text. Checked
// against every exact text-to-record case of the decimal64 encoding file.
#ifndef NUMVALE_TESTS_TESTCASES_DECIMAL64_H_
#define NUMVALE_TESTS_TESTCASES_DECIMAL64_H_

#include <optional>
#include <string>

#include "numvale.h"

namespace numvale::test {

// The canonical decimal64 record of the value that `text` (decimal text as
// the testcases write it) denotes, or nothing when the text is not valid or
// no decimal64 record holds the value exactly. Only to serve comparisons, a
// value whose exponent is out of range is brought in by shifting the
// coefficient's trailing zeros where that keeps the value.
std::optional<Decfloat16> EncodeDecimal64(const std::string& text);

}  // namespace numvale::test

#endif  // NUMVALE_TESTS_TESTCASES_DECIMAL64_H_
