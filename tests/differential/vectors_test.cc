// Quick mode of the differential test: the vector files that oracle.py
// writes at build time (a few thousand cases per export), replayed through
// the library natively and under Wine.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "differential/vector_check.h"

namespace numvale::test {
namespace {

class VectorFileTest : public testing::TestWithParam<const char*> {};

TEST_P(VectorFileTest, LibraryAgreesWithOracle) {
  const std::string path =
      std::string(NUMVALE_VECTOR_DIR) + "/" + GetParam() + ".txt";
  std::ifstream file(path);
  ASSERT_TRUE(file) << "cannot read " << path;
  int cases = 0;
  int differences = 0;
  for (std::string line; std::getline(file, line);) {
    ++cases;
    const Verdict verdict = CheckCase(line);
    if (verdict.export_name != GetParam()) {
      ADD_FAILURE() << path << ":" << cases << ": case for another export";
    } else if (!verdict.agrees && ++differences <= 10) {
      ADD_FAILURE() << path << ":" << cases << ": " << line << "\n  "
                    << verdict.difference;
    }
  }
  EXPECT_GT(cases, 0) << path << " holds no case";
  EXPECT_EQ(differences, 0) << "of " << cases << " cases in " << path;
}

INSTANTIATE_TEST_SUITE_P(
    Exports, VectorFileTest,
    testing::Values("Decfloat34FromString", "Decfloat34ToString",
                    "Decfloat34Add", "Decfloat34Div", "Decfloat34Compare",
                    "DecimalAdd", "DecimalCompare", "Decimal64Compare",
                    "Decfloat16ToDecfloat34", "Int128FromString",
                    "Int128ToString", "Int128Add", "Int128Div",
                    "Int128Compare"),
    [](const testing::TestParamInfo<const char*>& param) {
      return std::string(param.param);
    });

}  // namespace
}  // namespace numvale::test
