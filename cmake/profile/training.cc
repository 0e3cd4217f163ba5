// The training run of the profile-guided build (cmake/profile.cmake): every
// export over operands like those a host passes (short amounts, full
// 34-digit values across the exponent range and near 0, specials; integers
// of every size), from fixed seeds, so that the profile is the same on
// every run. It checks nothing; the test suite does that.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "numvale.h"

namespace {

constexpr int kOperands = 512;
constexpr int kRounds = 8;

std::string Digits(std::mt19937_64& random, int count) {
  std::string digits;
  for (int i = 0; i < count; ++i)
    digits += static_cast<char>('0' + random() % 10);
  // Keeps the coefficient at count significant digits.
  if (digits[0] == '0') digits[0] = '1';
  return digits;
}

// Decimal texts of one kind: 0 amounts, 1 full range, 2 near 0, 3 specials.
std::string DecimalText(std::mt19937_64& random, int kind) {
  std::string sign = random() % 8 == 0 ? "-" : "";
  switch (kind) {
    case 0: {
      // One to 13 digits before the point and two after it, 15 at most.
      const std::string units =
          Digits(random, 1 + static_cast<int>(random() % 13));
      return sign + units + "." + Digits(random, 2);
    }
    case 1:
      // Exponents run from -6100 to 5899, which keeps 34-digit values clear of both overflow and
      // the subnormals. The cast comes before the subtraction because an unsigned difference would
      // wrap instead of going negative.
      return sign + Digits(random, 34) + "E" +
             std::to_string(static_cast<int>(random() % 12000) - 6100);
    case 2:
      // Exponents -37 .. -29 put 34-digit values between 10^-4 and 10^5, so the point falls within
      // the digits or just ahead of them.
      return sign + Digits(random, 34) + "E" +
             std::to_string(static_cast<int>(random() % 9) - 37);
    default: {
      static const char* const kSpecials[] = {
          "0",
          "-0E-6176",
          "Infinity",
          "-Infinity",
          "NaN",
          "sNaN123",
          "NaN987654321",
          "1E-6176",
          "9.999999999999999999999999999999999E+6144",
          "12.5",
          "-0.0001"};
      return kSpecials[random() % (sizeof kSpecials / sizeof kSpecials[0])];
    }
  }
}

Int128 Integer(std::mt19937_64& random, int bits) {
  Int128 value{};
  const uint64_t low = random(), high = random();
  // Shifting a 64-bit one by 64 is undefined, so the mask is built only for smaller sizes; 32 bits
  // gives 0xFFFFFFFF. Sizes from 65 to 127 would be filled like 128.
  uint64_t parts[2] = {bits >= 64 ? low : low & ((uint64_t{1} << bits) - 1),
                       bits > 64 ? high : 0};
  // Half of the 128-bit values have the top bit by chance; setting it in a quarter of the draws
  // raises that to five in eight.
  if (bits == 128 && random() % 4 == 0) parts[1] |= uint64_t{1} << 63;
  std::memcpy(value.bytes, parts, sizeof value.bytes);
  return value;
}

}  // namespace

int main() {
  // One engine feeds the whole run, so an extra draw anywhere shifts the operands after it.
  std::mt19937_64 random(20240601);
  uint64_t sink = 0;  // keeps every result observed
  for (int kind = 0; kind < 4; ++kind) {
    std::vector<std::string> texts, others;
    std::vector<Decfloat34> records, other_records;
    for (int i = 0; i < kOperands; ++i) {
      texts.push_back(DecimalText(random, kind));
      others.push_back(DecimalText(random, kind));
      Decfloat34 a, b;
      Decfloat34FromString(&a, texts.back().c_str());
      Decfloat34FromString(&b, others.back().c_str());
      records.push_back(a);
      other_records.push_back(b);
    }
    for (int round = 0; round < kRounds; ++round) {
      for (int i = 0; i < kOperands; ++i) {
        Decfloat34 record;
        sink += Decfloat34FromString(&record, texts[i].c_str());
        char text[NUMVALE_DECIMAL_TEXT_SIZE];
        sink += static_cast<uint32_t>(Decfloat34ToString(&records[i], text));
        // Add and Div write their result over the first argument, so they work on copies and
        // records[i] stays intact for the comparison and the next round.
        Decfloat34 sum = records[i], quotient = records[i];
        Decfloat34Add(&sum, &other_records[i]);
        Decfloat34Div(&quotient, &other_records[i]);
        sink += sum.bytes[15] + quotient.bytes[15];
        sink += static_cast<uint32_t>(
            Decfloat34Compare(&records[i], &other_records[i]));
        char buffer[NUMVALE_DECIMAL_TEXT_SIZE];
        // DecimalAdd writes its sum over the right text, hence the fresh copy in a buffer of full
        // result size. The longest full-range text, sign, 34 digits and "E-6100", is 41 characters
        // and fits with its NUL.
        std::memcpy(buffer, others[i].c_str(), others[i].size() + 1);
        sink +=
            static_cast<unsigned char>(DecimalAdd(texts[i].c_str(), buffer)[0]);
        sink += static_cast<uint32_t>(
            DecimalCompare(texts[i].c_str(), others[i].c_str()));
        Decfloat16 narrow, other_narrow;
        // No conversion: the low 8 bytes of the wide record, all coefficient bits, are taken as a
        // decimal64 record. Full 34-digit values thus give varied signs and exponents, while an
        // amount of up to 15 digits fills only the low 50 bits and leaves sign and exponent fields
        // 0.
        std::memcpy(narrow.bytes, records[i].bytes, sizeof narrow.bytes);
        std::memcpy(other_narrow.bytes, other_records[i].bytes,
                    sizeof other_narrow.bytes);
        Decfloat34 wide;
        sink += static_cast<uint32_t>(Decfloat16ToDecfloat34(&wide, &narrow));
        sink += static_cast<uint32_t>(Decimal64Compare(&narrow, &other_narrow));
        sink += Decfloat34FromUInt32(&record, static_cast<uint32_t>(random()))
                    ->bytes[0];
        sink += Decfloat34Zero(&record)->bytes[15];
      }
    }
  }
  for (const int bits : {32, 64, 128}) {
    std::vector<Int128> values, others;
    std::vector<std::string> texts;
    for (int i = 0; i < kOperands; ++i) {
      values.push_back(Integer(random, bits));
      Int128 other = Integer(random, bits);
      // Random draws would hardly ever produce 0, so about 8 of the 512 divisors are set to it.
      if (random() % 64 == 0) other = Int128{};  // the zero divisor
      others.push_back(other);
      char text[NUMVALE_INT128_TEXT_MAX + 1];
      text[Int128ToString(&values.back(), text)] = '\0';  // it writes no NUL
      texts.push_back(text);
    }
    // With 32 rounds, three sizes and 512 operands, each integer export in this loop runs 49152
    // times, against 16384 for a decimal call above.
    for (int round = 0; round < kRounds * 4; ++round) {
      for (int i = 0; i < kOperands; ++i) {
        // Int128Add takes its in-place operand second, so sum starts from others[i]; Int128Div
        // overwrites its first, so quotient starts from values[i].
        Int128 value, sum = others[i], quotient = values[i], remainder;
        sink +=
            static_cast<uint32_t>(Int128FromString(&value, texts[i].c_str()));
        char text[NUMVALE_INT128_TEXT_MAX + 1];
        sink += static_cast<uint32_t>(Int128ToString(&values[i], text));
        sink += static_cast<uint32_t>(Int128Add(&values[i], &sum));
        sink +=
            static_cast<uint32_t>(Int128Div(&quotient, &others[i], &remainder));
        sink += static_cast<uint32_t>(Int128Compare(&values[i], &others[i]));
      }
    }
  }
  // Printing sink makes the sums observable, so the compiler cannot discard them; the number
  // itself is no result to compare.
  std::printf("trained (%llu)\n", static_cast<unsigned long long>(sink));
  return 0;
}
