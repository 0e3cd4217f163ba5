// Every export writes its output record or buffer and nothing else: the
// operands sit at odd offsets inside a pattern-filled arena, and after the
// call every byte outside the output is as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "support.h"

namespace numvale::test {
namespace {

// Holds a call's operands and output in one byte array, with a copy taken before the call to
// compare against. Everything must be placed before Snapshot, or the placing itself would be
// reported as a change made by the export. No method checks bounds, so each case has to pick
// offsets that keep its records and texts apart and inside the 400 bytes.
class Arena {
 public:
  Arena() {
    for (size_t i = 0; i < sizeof bytes_; ++i) {
      // 151 is odd, so the values repeat only after 256 bytes and neighbours differ: offsets 0, 1
      // and 2 hold 89, 240 and 135. A stray run of one repeated value therefore shows on at least
      // one of two adjacent bytes, where a constant fill could hide it.
      bytes_[i] = static_cast<uint8_t>(i * 151 + 89);
    }
  }

  // A copy of the record at `offset` (odd offsets: no alignment to lean on).
  template <typename Record>
  Record* Put(size_t offset, const Record& record) {
    std::memcpy(bytes_ + offset, &record, sizeof record);
    return reinterpret_cast<Record*>(bytes_ + offset);
  }

  // The text with its NUL at `offset`.
  char* PutText(size_t offset, const std::string& text) {
    // The + 1 copies the terminator, so a text takes one byte more than its length.
    std::memcpy(bytes_ + offset, text.c_str(), text.size() + 1);
    return reinterpret_cast<char*>(bytes_ + offset);
  }

  // Room for an output at `offset`, left as the pattern.
  template <typename Record>
  Record* Room(size_t offset) {
    // Nothing is cleared, so output bytes that an export leaves unwritten keep the pattern; the
    // guard does not report them.
    return reinterpret_cast<Record*>(bytes_ + offset);
  }

  void Snapshot() { std::memcpy(before_, bytes_, sizeof bytes_); }

  // The offsets outside [output, output + size) whose bytes changed.
  std::string ChangedOutside(const void* output, size_t size) const {
    // The output must point into this arena, since its distance from the start serves as an
    // offset.
    const size_t begin =
        static_cast<size_t>(static_cast<const uint8_t*>(output) - bytes_);
    std::string changed;
    for (size_t i = 0; i < sizeof bytes_; ++i) {
      // With begin 19 and size 32, offsets 19 to 50 are exempt while 18 and 51 are still compared.
      // Size 0 exempts nothing, because each offset is then either below begin or not below it.
      if ((i < begin || i >= begin + size) && bytes_[i] != before_[i]) {
        changed += " " + std::to_string(i);
      }
    }
    return changed;
  }

 private:
  uint8_t bytes_[400];
  uint8_t before_[400];
};

// The bytes that a call may write.
struct Output {
  const void* at;
  // Zero for a call that must leave the whole arena as it was; the pointer then only has to lie
  // inside the arena.
  size_t size;
};

// One row of the table. The output range is returned after the call, so a case can size it from
// the export's own return value, as the Int128ToString cases do.
struct GuardCase {
  const char* name;
  // Places the operands, snapshots the arena, calls the export.
  std::function<Output(Arena&)> run;
};

class GuardTest : public testing::TestWithParam<GuardCase> {};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; otherwise it
// would dump the struct's bytes.
void PrintTo(const GuardCase& c, std::ostream* out) { *out << c.name; }

TEST_P(GuardTest, WritesOnlyItsOutput) {
  Arena arena;
  // The returned range points into the arena, which must outlive it. Each case gets a new arena,
  // so no bytes carry over from another.
  const Output output = GetParam().run(arena);
  // Operands outside the output range are compared too, so an export that alters its input fails
  // here. The result's value is not checked, and on failure the message lists the changed offsets.
  EXPECT_EQ(arena.ChangedOutside(output.at, output.size), "");
}

constexpr size_t kText = NUMVALE_DECIMAL_TEXT_SIZE;
// A sign, 34 digits, a point and a six-character exponent make 42 characters, 43 bytes with the
// terminator.
const char kLongest[] = "-9.999999999999999999999999999999999E-6143";
// 159 characters with 151 significant digits, far more than the 34 a Decfloat34 holds, so reading
// it must shorten the coefficient.
const std::string kLongText = "-" + std::string(150, '7') + ".5E-3000";

INSTANTIATE_TEST_SUITE_P(
    Exports, GuardTest,
    testing::Values(
        GuardCase{"Decfloat34Zero",
                  [](Arena& arena) {
                    auto* result = arena.Room<Decfloat34>(3);
                    arena.Snapshot();
                    Decfloat34Zero(result);
                    return Output{result, sizeof *result};
                  }},
        GuardCase{"Decfloat34FromUInt32",
                  [](Arena& arena) {
                    auto* result = arena.Room<Decfloat34>(5);
                    arena.Snapshot();
                    Decfloat34FromUInt32(result, 4294967295u);
                    return Output{result, sizeof *result};
                  }},
        GuardCase{"Decfloat34FromStringLongText",
                  [](Arena& arena) {
                    auto* result = arena.Room<Decfloat34>(7);
                    const char* text = arena.PutText(41, kLongText);
                    arena.Snapshot();
                    Decfloat34FromString(result, text);
                    return Output{result, sizeof *result};
                  }},
        GuardCase{"Decfloat34FromStringInvalid",
                  [](Arena& arena) {
                    auto* result = arena.Room<Decfloat34>(9);
                    // The exponent has a sign but no digits. The record still counts as output, so
                    // the case holds whether or not the export writes one for a bad text.
                    const char* text = arena.PutText(29, "1e+");
                    arena.Snapshot();
                    Decfloat34FromString(result, text);
                    return Output{result, sizeof *result};
                  }},
        GuardCase{"Decfloat34ToStringLongest",
                  [](Arena& arena) {
                    const auto* value = arena.Put(11, Dec(kLongest));
                    char* text = arena.Room<char>(33);
                    arena.Snapshot();
                    Decfloat34ToString(value, text);
                    // The whole buffer is exempt, not just the text and its terminator, so writes
                    // behind a short text are allowed up to kText bytes.
                    return Output{text, kText};
                  }},
        GuardCase{"Decfloat34ToStringShort",
                  [](Arena& arena) {
                    const auto* value = arena.Put(13, Dec("-sNaN"));
                    char* text = arena.Room<char>(35);
                    arena.Snapshot();
                    Decfloat34ToString(value, text);
                    return Output{text, kText};
                  }},
        GuardCase{"Decfloat16ToDecfloat34",
                  [](Arena& arena) {
                    const auto* narrow =
                        arena.Put(15, Decfloat16Bits(0xF7FCFF3FCFF3FCFFu));
                    auto* result = arena.Room<Decfloat34>(27);
                    arena.Snapshot();
                    Decfloat16ToDecfloat34(result, narrow);
                    return Output{result, sizeof *result};
                  }},
        GuardCase{"Decfloat34Add",
                  [](Arena& arena) {
                    // The exact sum, 34 nines and a half, needs 35 digits, so the addition has to
                    // round. The left operand is also the output.
                    auto* a = arena.Put(
                        17, Dec("9999999999999999999999999999999999"));
                    const auto* b = arena.Put(37, Dec("0.5"));
                    arena.Snapshot();
                    Decfloat34Add(a, b);
                    return Output{a, sizeof *a};
                  }},
        GuardCase{"Decfloat34AddSameRecord",
                  [](Arena& arena) {
                    auto* a = arena.Put(19, Dec("-1E+6144"));
                    arena.Snapshot();
                    // Both arguments are the same record, so the sum -2E+6144 replaces the operand
                    // it is read from.
                    Decfloat34Add(a, a);
                    return Output{a, sizeof *a};
                  }},
        GuardCase{"Decfloat34Div",
                  [](Arena& arena) {
                    auto* a = arena.Put(21, Dec("2"));
                    // This divisor gives a quotient with no finite decimal form, so the division
                    // has to work to full precision and round.
                    const auto* b = arena.Put(
                        43, Dec("1234567890123456789012345678901234"));
                    arena.Snapshot();
                    Decfloat34Div(a, b);
                    return Output{a, sizeof *a};
                  }},
        GuardCase{"Decfloat34Compare",
                  [](Arena& arena) {
                    const auto* a = arena.Put(23, Dec("1"));
                    // Equal in value but different in exponent, so the bytes differ. A comparison
                    // has no output record, hence the size 0 below.
                    const auto* b = arena.Put(45, Dec("1.00"));
                    arena.Snapshot();
                    Decfloat34Compare(a, b);
                    return Output{a, 0};
                  }},
        GuardCase{"DecimalAddLongLeft",
                  [](Arena& arena) {
                    const char* left = arena.PutText(1, kLongText);
                    char* right = arena.PutText(
                        201, "-1.234567890123456789012345678901234E-6143");
                    arena.Snapshot();
                    DecimalAdd(left, right);
                    return Output{right, kText};
                  }},
        GuardCase{"DecimalAddLongestSum",  // -12.34...E-6144, 42 characters
                  [](Arena& arena) {
                    const char* left = arena.PutText(1, kLongest);
                    // The sum grows in place from 8 characters to 42: the zero's exponent, -6176,
                    // is that of the left operand's last digit, so all 34 digits stay. The right
                    // buffer therefore needs kText bytes, whatever the length of its first text.
                    char* right = arena.PutText(201, "-0E-6176");
                    arena.Snapshot();
                    DecimalAdd(left, right);
                    return Output{right, kText};
                  }},
        GuardCase{"DecimalAddShortRight",
                  [](Arena& arena) {
                    const char* left = arena.PutText(3, "1E+4");
                    // At offset 251 the buffer's full kText bytes must still end within the arena,
                    // though the text itself takes only five.
                    char* right = arena.PutText(251, "1E+4");
                    arena.Snapshot();
                    DecimalAdd(left, right);
                    return Output{right, kText};
                  }},
        GuardCase{"DecimalAddSameBuffer",
                  [](Arena& arena) {
                    // One buffer is both operands and the output, so the sum overwrites the text
                    // it came from. The coefficient has 35 digits, one too many for a Decfloat34,
                    // so it is rounded as well.
                    char* both = arena.PutText(
                        5, "-12345678901234567890123456789012345E-6170");
                    arena.Snapshot();
                    DecimalAdd(both, both);
                    return Output{both, kText};
                  }},
        GuardCase{"DecimalCompare",
                  [](Arena& arena) {
                    const char* left = arena.PutText(7, kLongText);
                    const char* right = arena.PutText(231, "NaN12");
                    arena.Snapshot();
                    DecimalCompare(left, right);
                    return Output{left, 0};
                  }},
        GuardCase{"Int128FromString",
                  [](Arena& arena) {
                    auto* result = arena.Room<Int128>(11);
                    // Blanks before and after the sign, the magnitude 2^127 and a trailing letter
                    // take the parser through its less usual input. The guard only asks that the
                    // text and its surroundings stay unchanged.
                    const char* text = arena.PutText(
                        61, " \t-  170141183460469231731687303715884105728x");
                    arena.Snapshot();
                    Int128FromString(result, text);
                    return Output{result, sizeof *result};
                  }},
        GuardCase{"Int128ToStringWritesOnlyItsCount",
                  [](Arena& arena) {
                    // The lowest Int128, -2^127, stored low byte first; its text is 40 characters,
                    // a sign and 39 digits.
                    const auto* value = arena.Put(
                        13,
                        FromHex<Int128>(
                            "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 80"));
                    char* text = arena.Room<char>(41);
                    arena.Snapshot();
                    const int32_t length = Int128ToString(value, text);
                    // Only the returned count is exempt, so a terminator after the text would be
                    // reported: after 40 characters from offset 41, offset 81 holds 32 in the
                    // pattern, not zero.
                    return Output{text, static_cast<size_t>(length)};
                  }},
        GuardCase{"Int128ToStringShort",
                  [](Arena& arena) {
                    const auto* value = arena.Put(15, FromHex<Int128>("07"));
                    char* text = arena.Room<char>(43);
                    arena.Snapshot();
                    const int32_t length = Int128ToString(value, text);
                    return Output{text, static_cast<size_t>(length)};
                  }},
        GuardCase{"Int128Add",
                  [](Arena& arena) {
                    const auto* a = arena.Put(
                        17,
                        FromHex<Int128>(
                            "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF 7F"));
                    // Adding 1 to the highest Int128 passes the top of the range. The second
                    // operand receives the result, unlike in Decfloat34Add, where the first does.
                    auto* b = arena.Put(45, FromHex<Int128>("01"));
                    arena.Snapshot();
                    Int128Add(a, b);
                    return Output{b, sizeof *b};
                  }},
        GuardCase{"Int128Div",  // the quotient and the remainder side by side
                  [](Arena& arena) {
                    auto* dividend = arena.Put(
                        19,
                        FromHex<Int128>(
                            "FB FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF"));
                    // The dividend, -5, fills offsets 19 to 34, so the remainder starts right
                    // behind it at 35. One range of two records then covers both outputs; moving
                    // either would break that.
                    auto* remainder = arena.Room<Int128>(35);
                    const auto* divisor = arena.Put(53, FromHex<Int128>("03"));
                    arena.Snapshot();
                    Int128Div(dividend, divisor, remainder);
                    return Output{dividend, 2 * sizeof *dividend};
                  }},
        GuardCase{"Int128DivByZeroWritesNothing",
                  [](Arena& arena) {
                    auto* dividend = arena.Put(21, FromHex<Int128>("2A"));
                    auto* remainder = arena.Room<Int128>(39);
                    const auto* divisor = arena.Put(57, Int128{});
                    arena.Snapshot();
                    Int128Div(dividend, divisor, remainder);
                    // With a zero divisor neither the dividend nor the remainder may change, so
                    // the size is 0 and the remainder's room must keep its pattern.
                    return Output{dividend, 0};
                  }},
        GuardCase{"Int128Compare",
                  [](Arena& arena) {
                    const auto* a = arena.Put(23, FromHex<Int128>("01"));
                    // All bits set is -1, which is below 1 as a signed number but above it as an
                    // unsigned one.
                    const auto* b = arena.Put(
                        47,
                        FromHex<Int128>(
                            "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF"));
                    arena.Snapshot();
                    Int128Compare(a, b);
                    return Output{a, 0};
                  }},
        GuardCase{"Decimal64Compare",
                  [](Arena& arena) {
                    const auto* a =
                        arena.Put(9, Decfloat16Bits(0x2238000000000001u));
                    // Differs from the left operand in the top bit alone, which is the sign in
                    // decimal64.
                    const auto* b =
                        arena.Put(31, Decfloat16Bits(0xA238000000000001u));
                    arena.Snapshot();
                    Decimal64Compare(a, b);
                    return Output{a, 0};
                  }}),
    [](const testing::TestParamInfo<GuardCase>& param) {
      return std::string(param.param.name);
    });

}  // namespace
}  // namespace numvale::test
