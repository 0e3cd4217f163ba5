// Runs the General Decimal Arithmetic testcases (the .decTest files) through
// the library's exports: every case whose operation an export performs under
// the context that export uses. Prints each failure, then the table of
// docs/testcases.md (per file: cases, run, passed, skipped by reason), and
// checks that the table there is the one this run gives.
//
//   testcases_runner [--update] [--skipped] [DIR [DOC]]
//
// DIR holds the .decTest files, DOC is docs/testcases.md; both default to
// the paths the build configured. --update writes the table into DOC
// instead of comparing; --skipped lists each skipped case with its reason.
// Exits with 1 on a failed case or a stale table.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "numvale.h"
#include "support.h"
#include "testcases/decimal64.h"
#include "testcases/dectest.h"

namespace {

using namespace numvale::test;

// ---- What a case checks ---------------------------------------------------

// Why a case does not run; the doc's legend explains each.
enum class Skip {
  kNoExport,
  kPrecision,
  kExponentRange,
  kClamp,
  kSubset,
  kRounding,
  kDecimal64Operation,
  kOtherFormat,
  kNullOperand,
  kUndefinedResult,
  kInexactOperand,
  kNotDecimal64,
  kEngineeringSignalling,
};

struct SkipInfo {
  const char* label;
  const char* meaning;
};

const std::map<Skip, SkipInfo> kSkips = {
    {Skip::kNoExport, {"no export", "no export performs the operation"}},
    {Skip::kPrecision,
     {"precision", "precision other than 34 (or 16 for a decimal64 case)"}},
    {Skip::kExponentRange,
     {"exponents", "exponent limits other than decimal128's or decimal64's"}},
    {Skip::kClamp, {"clamp 0", "clamp 0: exponents are not clamped"}},
    {Skip::kSubset, {"subset", "extended 0: the subset arithmetic"}},
    {Skip::kRounding,
     {"rounding",
      "rounding other than half_even, and the result inexact or a zero sum: "
      "only then does the mode decide it"}},
    {Skip::kDecimal64Operation,
     {"decimal64 op",
      "decimal64 context, operation that only Decimal64Compare and widening "
      "perform on decimal64"}},
    {Skip::kOtherFormat,
     {"format",
      "operand or result a record of another format (decimal32; decimal64 "
      "under the decimal128 context)"}},
    {Skip::kNullOperand, {"null", "operand `#`, a missing argument"}},
    {Skip::kUndefinedResult, {"undefined", "result `?`, left undefined"}},
    {Skip::kInexactOperand,
     {"operand",
      "operand that no record holds as written (it would be rounded, or "
      "outside the dq files clamped): the exports take records, the "
      "testcases' arithmetic takes any number"}},
    {Skip::kNotDecimal64,
     {"to decimal64",
      "text rounded or clamped to decimal64: no export does it"}},
    {Skip::kEngineeringSignalling,
     {"toEng sNaN",
      "engineering form of a signalling NaN: DecimalAdd writes sums, never a "
      "signalling NaN"}},
};

struct Outcome {
  std::optional<Skip> skipped;
  std::vector<std::string> failures;  // empty when the case passed
};

// The context a case runs under, when it is one of the two the exports use.
enum class Format { kDecimal128, kDecimal64 };

std::optional<Skip> ContextMismatch(const Context& c, Format* format) {
  if (!c.extended) return Skip::kSubset;
  if (c.precision == 34 && c.max_exponent == 6144 && c.min_exponent == -6143) {
    *format = Format::kDecimal128;
  } else if (c.precision == 16 && c.max_exponent == 384 &&
             c.min_exponent == -383) {
    *format = Format::kDecimal64;
  } else if (c.precision != 34 && c.precision != 16) {
    return Skip::kPrecision;
  } else {
    return Skip::kExponentRange;
  }
  if (!c.clamp) return Skip::kClamp;
  return std::nullopt;
}

bool HasCondition(const Case& c, uint32_t bit) {
  return (c.conditions & bit) != 0;
}

// A record whose operand is given in hex in the testcases, else nullopt.
// The testcases write a record as "#" and its integer image, which is the
// form support.h's FromImage reads.
template <typename Record>
std::optional<Record> HexRecord(const std::string& token) {
  Record record;
  if (token.empty() || token[0] != '#' ||
      !numvale::test::FromImage(token.substr(1), &record)) {
    return std::nullopt;
  }
  return record;
}

std::optional<Decfloat34> HexRecord34(const std::string& token) {
  return HexRecord<Decfloat34>(token);
}

std::optional<Decfloat16> HexRecord16(const std::string& token) {
  return HexRecord<Decfloat16>(token);
}

void Expect(Outcome& out, bool holds, const std::string& what) {
  if (!holds) out.failures.push_back(what);
}

std::string StatusText(uint32_t status) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", status);
  return text;
}

// An operand of a decimal128 operation: a hex record as it is, text through
// Decfloat34FromString, which must hold it exactly (a syntax error is kept:
// the testcases make such an operand a NaN too). The operands of the files
// for decimal128 itself are decimal128 records read from text, so there an
// operand clamped on reading (9E+6144) is what the case means.
std::optional<Decfloat34> Operand34(const std::string& token,
                                    bool decimal128_file, bool* exact) {
  if (auto record = HexRecord34(token)) return record;
  if (token.size() > 1 && token[0] == '#') return std::nullopt;
  Decfloat34 record;
  uint32_t allowed = NUMVALE_SUBNORMAL | NUMVALE_CONVERSION_SYNTAX;
  if (decimal128_file) allowed |= NUMVALE_CLAMPED;
  const uint32_t status = Decfloat34FromString(&record, token.c_str());
  *exact = (status & ~allowed) == 0;
  return record;
}

// The result record the testcases give, in hex or as text.
Decfloat34 Expected34(const std::string& token) {
  if (auto record = HexRecord34(token)) return *record;
  Decfloat34 record;
  Decfloat34FromString(&record, token.c_str());
  return record;
}

// Checks a decimal128 result by value (bit for bit) and, where the testcase
// gives it as text, by its printed form.
void ExpectRecord(Outcome& out, const Decfloat34& got,
                  const std::string& expected, const char* export_name) {
  Expect(out, SameBytes(got, Expected34(expected)),
         std::string(export_name) + " record " + numvale::test::Hex(got));
  if (!IsHex(expected, 32)) {
    Expect(out, ToText(got) == expected,
           std::string(export_name) + " prints " + ToText(got));
  }
}

bool IsNaNText(const std::string& text) {
  std::string t = text;
  std::transform(t.begin(), t.end(), t.begin(), ::tolower);
  if (!t.empty() && t[0] == '-') t.erase(0, 1);
  return t.rfind("nan", 0) == 0 || t.rfind("snan", 0) == 0;
}

bool IsSignallingText(const std::string& text) {
  return text.rfind("sNaN", 0) == 0 || text.rfind("-sNaN", 0) == 0;
}

// A zero written as decimal text (or given as a record, which is read).
bool IsZeroText(const std::string& text) {
  if (IsHex(text, 32)) return IsZeroText(ToText(*HexRecord34(text)));
  if (IsNaNText(text)) return false;
  const std::string coefficient = text.substr(0, text.find_first_of("Ee"));
  return coefficient.find_first_of("123456789") == std::string::npos &&
         coefficient.find_first_of("0") != std::string::npos;
}

bool IsNegativeZeroText(const std::string& text) {
  return !text.empty() && text[0] == '-' && IsZeroText(text);
}

Decfloat34 Widen(const Decfloat16& value) {
  Decfloat34 wide;
  Decfloat16ToDecfloat34(&wide, &value);
  return wide;
}

// The engineering form of the value that `text` denotes: DecimalAdd writes
// it for text + 0E+6111, which is the value itself, a zero of the same sign
// taking the place of 0E+6111 so that -0 stays negative. A signalling NaN
// comes out quiet.
std::string Engineering(const std::string& text) {
  char sum[NUMVALE_DECIMAL_TEXT_SIZE];
  std::snprintf(sum, sizeof sum, "%s",
                IsNegativeZeroText(text) ? "-0E+6111" : "0E+6111");
  DecimalAdd(text.c_str(), sum);
  return sum;
}

// The order a comparison gives: -1, 0 or 1, and 0 for a NaN, which is what
// the exports return for it. A few cases give the result as a record.
int ExpectedOrder(const std::string& result) {
  std::string text = result;
  if (IsHex(result, 32)) text = ToText(*HexRecord34(result));
  if (IsHex(result, 16)) text = ToText(Widen(*HexRecord16(result)));
  return IsNaNText(text) ? 0 : std::stoi(text);
}

// ---- decimal128: Decfloat34*, DecimalAdd, DecimalCompare ------------------

Outcome RunDecimal128(const Case& c, bool decimal128_file) {
  Outcome out;
  const std::string& op = c.operation;
  const bool arithmetic = op == "add" || op == "divide";
  // The rounding mode decides only inexact results, and the sign of an
  // exact zero sum (-0 under floor).
  const bool zero_sum = op == "add" && IsZeroText(c.result);
  if (c.context.rounding != "half_even" &&
      (HasCondition(c, NUMVALE_INEXACT) || zero_sum)) {
    out.skipped = Skip::kRounding;
    return out;
  }
  if (arithmetic || op == "compare") {
    bool exact_a = true, exact_b = true;
    auto a = Operand34(c.operands[0], decimal128_file, &exact_a);
    auto b = Operand34(c.operands[1], decimal128_file, &exact_b);
    if (!a || !b) {
      out.skipped = Skip::kOtherFormat;
      return out;
    }
    if (!exact_a || !exact_b) {
      out.skipped = Skip::kInexactOperand;
      return out;
    }
    const bool texts = !IsHex(c.operands[0], 32) && !IsHex(c.operands[1], 32);
    if (op == "compare") {
      const int expected = ExpectedOrder(c.result);
      const int got = Decfloat34Compare(&*a, &*b);
      Expect(out, got == expected, "Decfloat34Compare " + std::to_string(got));
      if (texts) {
        const int text_got =
            DecimalCompare(c.operands[0].c_str(), c.operands[1].c_str());
        Expect(out, text_got == expected,
               "DecimalCompare " + std::to_string(text_got));
      }
      return out;
    }
    Decfloat34 result = *a;
    if (op == "add") {
      Decfloat34Add(&result, &*b);
    } else {
      Decfloat34Div(&result, &*b);
    }
    ExpectRecord(out, result, c.result,
                 op == "add" ? "Decfloat34Add" : "Decfloat34Div");
    if (op == "add" && texts) {
      // The right text is the destination too: its buffer holds 43 bytes
      // or the text, whichever is longer.
      std::vector<char> sum(c.operands[1].begin(), c.operands[1].end());
      sum.resize(std::max<size_t>(sum.size() + 1, NUMVALE_DECIMAL_TEXT_SIZE));
      DecimalAdd(c.operands[0].c_str(), sum.data());
      Expect(out, sum.data() == Engineering(c.result),
             std::string("DecimalAdd writes ") + sum.data());
    }
    return out;
  }
  // Conversions: toSci, toEng, apply, canonical.
  const std::string& x = c.operands[0];
  const auto other_format = [](const std::string& token) {
    return token.size() > 1 && token[0] == '#' && !IsHex(token, 32);
  };
  if (other_format(x) || other_format(c.result)) {
    out.skipped = Skip::kOtherFormat;
    return out;
  }
  if (op == "toeng") {
    if (IsSignallingText(c.result)) {
      out.skipped = Skip::kEngineeringSignalling;
      return out;
    }
    if (IsHex(x, 32)) {
      out.skipped = Skip::kNoExport;  // no export prints a record in this form
      return out;
    }
    const std::string written = Engineering(x);
    Expect(out, written == c.result, "DecimalAdd writes " + written);
    return out;
  }
  Decfloat34 record;
  if (auto hex = HexRecord34(x)) {
    record = *hex;
  } else {
    const uint32_t status = Decfloat34FromString(&record, x.c_str());
    Expect(out, status == c.conditions,
           "Decfloat34FromString returns " + StatusText(status));
  }
  if (IsHex(c.result, 32) && (op == "canonical" || IsHex(x, 32))) {
    // A record's canonical form: its printed value read back.
    Decfloat34 canonical;
    Decfloat34FromString(&canonical, ToText(record).c_str());
    record = canonical;
  }
  if (IsHex(c.result, 32)) {
    Expect(out, SameBytes(record, Expected34(c.result)),
           "record " + numvale::test::Hex(record));
  } else {
    Expect(out, ToText(record) == c.result,
           "Decfloat34ToString prints " + ToText(record));
  }
  return out;
}

// ---- decimal64: Decimal64Compare, Decfloat16ToDecfloat34 ------------------

std::optional<Decfloat16> Operand16(const std::string& token) {
  if (auto record = HexRecord16(token)) return record;
  if (token.size() > 1 && token[0] == '#') return std::nullopt;
  return EncodeDecimal64(token);
}

Outcome RunDecimal64(const Case& c) {
  Outcome out;
  const std::string& op = c.operation;
  if (op == "compare") {
    auto a = Operand16(c.operands[0]);
    auto b = Operand16(c.operands[1]);
    if (!a || !b) {
      out.skipped = Skip::kInexactOperand;
      return out;
    }
    const int expected = ExpectedOrder(c.result);
    const int got = Decimal64Compare(&*a, &*b);
    Expect(out, got == expected, "Decimal64Compare " + std::to_string(got));
    // Widening is exact, so the widened records compare the same way.
    const Decfloat34 wide_a = Widen(*a), wide_b = Widen(*b);
    const int wide_got = Decfloat34Compare(&wide_a, &wide_b);
    Expect(
        out, wide_got == expected,
        "Decfloat34Compare of the widened records " + std::to_string(wide_got));
    return out;
  }
  if (op != "apply" && op != "canonical") {
    out.skipped = Skip::kDecimal64Operation;
    return out;
  }
  const std::string& x = c.operands[0];
  if (auto record = HexRecord16(x)) {
    // What decNumber makes of the record, as a value or as the record it
    // makes canonical: the widened records must agree with it.
    const Decfloat34 wide = Widen(*record);
    if (auto canonical = HexRecord16(c.result)) {
      Expect(out, SameBytes(wide, Widen(*canonical)),
             "Decfloat16ToDecfloat34 writes " + numvale::test::Hex(wide));
    } else {
      Expect(out, ToText(wide) == c.result,
             "widened record prints " + ToText(wide));
    }
    return out;
  }
  auto expected = HexRecord16(c.result);
  if (x[0] == '#' || !expected || c.conditions != 0) {
    // Text rounded, clamped or printed under the decimal64 context.
    out.skipped = x[0] == '#' ? Skip::kOtherFormat : Skip::kNotDecimal64;
    return out;
  }
  // An exact decimal64 encoding of the text: widened, it is the text read
  // as decimal128. It also checks this runner's own encoder.
  Decfloat34 read;
  const uint32_t status = Decfloat34FromString(&read, x.c_str());
  Expect(out, status == 0,
         "Decfloat34FromString returns " + StatusText(status));
  Expect(out, SameBytes(Widen(*expected), read),
         "widened " + numvale::test::Hex(Widen(*expected)) + ", text reads " +
             numvale::test::Hex(read));
  auto encoded = EncodeDecimal64(x);
  Expect(out, encoded && SameBytes(*encoded, *expected),
         "the runner's decimal64 encoder disagrees");
  return out;
}

Outcome Run(const Case& c, bool decimal128_file) {
  Outcome out;
  if (c.operation == "unreadable") {
    out.failures.push_back("the runner cannot read this line");
    return out;
  }
  static const std::map<std::string, size_t> kOperandCounts = {
      {"add", 2},   {"divide", 2}, {"compare", 2},  {"tosci", 1},
      {"toeng", 1}, {"apply", 1},  {"canonical", 1}};
  const auto known = kOperandCounts.find(c.operation);
  if (known == kOperandCounts.end() || known->second != c.operands.size()) {
    out.skipped = Skip::kNoExport;
    return out;
  }
  Format format;
  if (auto mismatch = ContextMismatch(c.context, &format)) {
    // A comparison is exact: the context plays no part in it, as long as
    // the operands are exact and not rounded (the subset rounds them).
    if (c.operation != "compare" || *mismatch == Skip::kSubset) {
      out.skipped = mismatch;
      return out;
    }
    format = Format::kDecimal128;
  }
  for (const std::string& operand : c.operands) {
    if (operand == "#") out.skipped = Skip::kNullOperand;
  }
  if (c.result == "?") out.skipped = Skip::kUndefinedResult;
  if (out.skipped) return out;
  return format == Format::kDecimal128 ? RunDecimal128(c, decimal128_file)
                                       : RunDecimal64(c);
}

// ---- The table --------------------------------------------------------------

struct Tally {
  long cases = 0, run = 0, passed = 0;
  std::map<Skip, long> skipped;
};

std::string SkippedText(const Tally& t) {
  std::string text;
  for (const auto& [skip, count] : t.skipped) {
    if (!text.empty()) text += ", ";
    text += kSkips.at(skip).label + std::string(" ") + std::to_string(count);
  }
  return text;
}

std::string Table(const std::map<std::string, Tally>& files) {
  std::ostringstream table;
  table << "| file | cases | run | passed | skipped, by reason |\n"
        << "|---|---:|---:|---:|---|\n";
  Tally total, others;
  std::vector<std::string> other_names;
  auto add = [](Tally& sum, const Tally& t) {
    sum.cases += t.cases;
    sum.run += t.run;
    sum.passed += t.passed;
    for (const auto& [skip, count] : t.skipped) sum.skipped[skip] += count;
  };
  auto row = [&table](const std::string& name, const Tally& t) {
    table << "| " << name << " | " << t.cases << " | " << t.run << " | "
          << t.passed << " | " << SkippedText(t) << " |\n";
  };
  for (const auto& [name, t] : files) {
    add(total, t);
    if (t.run == 0) {
      add(others, t);
      other_names.push_back(name);
    } else {
      row(name, t);
    }
  }
  row(std::to_string(other_names.size()) + " other files, none run (below)",
      others);
  row("**all files**", total);
  table << "\nThe other files: ";
  for (size_t i = 0; i < other_names.size(); ++i) {
    table << (i ? ", " : "") << other_names[i];
  }
  table << ".\n\n| reason | cases skipped | what it means |\n|---|---:|---|\n";
  for (const auto& [skip, count] : total.skipped) {
    table << "| " << kSkips.at(skip).label << " | " << count << " | "
          << kSkips.at(skip).meaning << " |\n";
  }
  return table.str();
}

// The doc's table sits between these two lines.
constexpr char kBegin[] = "<!-- table: written by the testcases runner -->\n";
constexpr char kEnd[] = "<!-- end of table -->\n";

bool UpdateOrCheck(const std::string& doc_path, const std::string& table,
                   bool update) {
  std::ifstream in(doc_path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string doc = buffer.str();
  const size_t begin = doc.find(kBegin);
  const size_t end = doc.find(kEnd);
  if (!in || begin == std::string::npos || end == std::string::npos ||
      end < begin) {
    std::printf("%s: no table markers found\n", doc_path.c_str());
    return false;
  }
  const size_t start = begin + std::strlen(kBegin);
  if (doc.compare(start, end - start, table) == 0) return true;
  if (!update) {
    std::printf(
        "%s no longer matches this run; regenerate it with\n"
        "  cmake --build --preset native --target testcases_doc\n",
        doc_path.c_str());
    return false;
  }
  doc.replace(start, end - start, table);
  std::ofstream(doc_path, std::ios::binary) << doc;
  std::printf("%s updated\n", doc_path.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool update = false, list_skipped = false;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--update") == 0) {
      update = true;
    } else if (std::strcmp(argv[i], "--skipped") == 0) {
      list_skipped = true;
    } else {
      paths.push_back(argv[i]);
    }
  }
  const std::string dir = paths.size() > 0 ? paths[0] : NUMVALE_DECTEST_DIR;
  const std::string doc = paths.size() > 1 ? paths[1] : NUMVALE_TESTCASES_DOC;

  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() == ".decTest") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    std::printf("no .decTest files in %s\n", dir.c_str());
    return 1;
  }

  std::map<std::string, Tally> tallies;
  long failed = 0;
  for (const auto& path : files) {
    const std::string name = path.stem().string();
    Tally& tally = tallies[name];
    std::ifstream in(path);
    DecTestReader reader;
    for (std::string line; std::getline(in, line);) {
      const std::optional<Case> c = reader.Read(line);
      if (!c) continue;
      ++tally.cases;
      const Outcome outcome = Run(*c, name.rfind("dq", 0) == 0);
      if (outcome.skipped) {
        ++tally.skipped[*outcome.skipped];
        if (list_skipped) {
          std::printf("skip (%s) %s: %s\n", kSkips.at(*outcome.skipped).label,
                      name.c_str(), c->line.c_str());
        }
        continue;
      }
      ++tally.run;
      if (outcome.failures.empty()) {
        ++tally.passed;
        continue;
      }
      ++failed;
      std::printf("FAIL %s: %s\n", name.c_str(), c->line.c_str());
      for (const std::string& failure : outcome.failures) {
        std::printf("    %s\n", failure.c_str());
      }
    }
    if (tally.cases == 0) tallies.erase(name);  // a file that includes others
  }

  const std::string table = Table(tallies);
  std::printf("%s", table.c_str());
  const bool table_holds = UpdateOrCheck(doc, table, update);
  std::printf("%ld failed\n", failed);
  return failed == 0 && table_holds ? 0 : 1;
}
