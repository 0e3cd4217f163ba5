// Long mode of the differential test: reads cases from oracle.py on
// standard input, replays each through the library and prints, per export,
// how many cases ran and how many differed, with the first few differences.
// Exits with 1 when any case differed.
//
//   oracle.py stream Decfloat34Add --cases 10000000 | differential_runner
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "differential/vector_check.h"

namespace {

struct Tally {
  long cases = 0;
  long differences = 0;
  std::vector<std::string> first;  // the first few differences
};

constexpr size_t kShown = 5;

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  std::map<std::string, Tally> tallies;
  for (std::string line; std::getline(std::cin, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const numvale::test::Verdict verdict = numvale::test::CheckCase(line);
    Tally& tally = tallies[verdict.export_name];
    ++tally.cases;
    if (verdict.agrees) continue;
    if (++tally.differences <= static_cast<long>(kShown)) {
      tally.first.push_back(line + "\n    " + verdict.difference);
    }
  }
  bool all_agree = !tallies.empty();
  for (const auto& [name, tally] : tallies) {
    std::printf("%s: %ld cases, %ld differ\n", name.c_str(), tally.cases,
                tally.differences);
    for (const std::string& shown : tally.first) {
      std::printf("  %s\n", shown.c_str());
    }
    all_agree = all_agree && tally.differences == 0;
  }
  if (tallies.empty()) std::printf("no cases read\n");
  return all_agree ? 0 : 1;
}
