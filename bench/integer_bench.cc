// The integer cases: each export against plain code on the compiler's
// native __int128 (inline, no call), Boost.Multiprecision's int128_t and
// absl::int128 on their own values, a generic limb-by-limb text conversion,
// and an empty exported function of the same shape.
#include <absl/numeric/int128.h>
#include <absl/strings/numbers.h>

#include <array>
#include <boost/multiprecision/cpp_int.hpp>
#include <cstring>
#include <deque>
#include <random>
#include <sstream>

#include "harness.h"
#include "null_exports.h"
#include "numvale.h"

namespace numvale::bench {
namespace {

using benchmark::DoNotOptimize;
__extension__ typedef __int128 Native;
__extension__ typedef unsigned __int128 NativeUnsigned;
using Boost = boost::multiprecision::int128_t;

struct IntegerText {
  char bytes[NUMVALE_INT128_TEXT_MAX + 1];
};

struct IntegerOperands {
  std::string name;
  std::vector<Int128> a, b;
  std::vector<Native> a_native, b_native;
  std::vector<Boost> a_boost, b_boost;
  std::vector<absl::int128> a_absl, b_absl;
  std::vector<IntegerText> a_text;
};

std::deque<IntegerOperands>& Store() {
  static std::deque<IntegerOperands> store;
  return store;
}

Int128 Record(Native value) {
  Int128 record;
  std::memcpy(&record, &value, sizeof record);
  return record;
}

Native FromRecord(const Int128* record) {
  Native value;
  std::memcpy(&value, record, sizeof value);
  return value;
}

// ---- Plain code on native __int128 --------------------------------------

// The reading rules of Int128FromString, one digit at a time; only a 39th
// digit can take the value to 2^128, so only from there on is it checked.
int32_t NativeFromString(Int128* result, const char* text) {
  auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
  };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const char* p = text;
  while (space(*p)) ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') {
    ++p;
    while (space(*p)) ++p;
  }
  if (!digit(*p)) {
    *result = Record(0);
    return 1;
  }
  while (*p == '0') ++p;
  NativeUnsigned value = 0;
  int count = 0;
  for (; digit(*p) && count < 38; ++p, ++count) {
    value = value * 10 + static_cast<unsigned>(*p - '0');
  }
  for (; digit(*p); ++p) {
    const unsigned d = static_cast<unsigned>(*p - '0');
    if (value > (~NativeUnsigned{0} - d) / 10) {
      *result = Record(static_cast<Native>(value * 10 + d));
      return 1;
    }
    value = value * 10 + d;
  }
  const NativeUnsigned min = NativeUnsigned{1} << 127;
  const bool in_range = negative ? value <= min : value < min;
  *result = Record(static_cast<Native>(in_range && negative ? -value : value));
  return in_range ? 0 : 1;
}

// The magnitude in chunks of 19 digits by native division, each chunk's
// digits by 64-bit division, last first.
int32_t NativeToString(const Int128* record, char* text) {
  constexpr uint64_t kChunk = 10000000000000000000u;  // 10^19
  const Native value = FromRecord(record);
  NativeUnsigned magnitude = value < 0 ? -static_cast<NativeUnsigned>(value)
                                       : static_cast<NativeUnsigned>(value);
  char buffer[NUMVALE_INT128_TEXT_MAX];
  char* p = buffer + sizeof buffer;
  while (magnitude >= kChunk) {
    uint64_t chunk = static_cast<uint64_t>(magnitude % kChunk);
    magnitude /= kChunk;
    for (int i = 0; i < 19; ++i, chunk /= 10) {
      *--p = static_cast<char>('0' + chunk % 10);
    }
  }
  uint64_t rest = static_cast<uint64_t>(magnitude);
  do {
    *--p = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (value < 0) *--p = '-';
  const int32_t length = static_cast<int32_t>(buffer + sizeof buffer - p);
  std::memcpy(text, p, static_cast<size_t>(length));
  return length;
}

int32_t NativeAdd(const Int128* a, Int128* b) {
  Native sum;
  const bool overflow =
      __builtin_add_overflow(FromRecord(a), FromRecord(b), &sum);
  *b = Record(sum);
  return overflow ? 1 : 0;
}

int32_t NativeDiv(Int128* dividend, const Int128* divisor, Int128* remainder) {
  const Native n = FromRecord(dividend), d = FromRecord(divisor);
  if (d == 0) return 1;
  const Native min = static_cast<Native>(NativeUnsigned{1} << 127);
  if (n == min && d == -1) {
    *dividend = Record(min);
    *remainder = Record(0);
    return 1;
  }
  *dividend = Record(n / d);
  *remainder = Record(n % d);
  return 0;
}

int32_t NativeCompare(const Int128* a, const Int128* b) {
  const Native x = FromRecord(a), y = FromRecord(b);
  return (x > y) - (x < y);
}

// ---- Generic limb-by-limb text conversion --------------------------------

// Four 32-bit limbs, least significant first, multiplied by ten and added
// to digit by digit; the way multi-word code converts without a wide type.
int32_t LimbsFromString(Int128* result, const char* text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  uint32_t limbs[4] = {0, 0, 0, 0};
  bool overflow = false;
  for (; *p >= '0' && *p <= '9'; ++p) {
    uint64_t carry = static_cast<uint64_t>(*p - '0');
    for (uint32_t& limb : limbs) {
      const uint64_t product = uint64_t{limb} * 10 + carry;
      limb = static_cast<uint32_t>(product);
      carry = product >> 32;
    }
    overflow |= carry != 0;
  }
  if (negative) {  // two's complement, limb by limb
    uint64_t carry = 1;
    for (uint32_t& limb : limbs) {
      const uint64_t sum = uint64_t{~limb} + carry;
      limb = static_cast<uint32_t>(sum);
      carry = sum >> 32;
    }
  }
  std::memcpy(result, limbs, sizeof limbs);
  return overflow ? 1 : 0;
}

// Divides the limbs by ten, most significant first, once per digit.
int32_t LimbsToString(const Int128* record, char* text) {
  uint32_t limbs[4];
  std::memcpy(limbs, record, sizeof limbs);
  const bool negative = (limbs[3] >> 31) != 0;
  if (negative) {
    uint64_t carry = 1;
    for (uint32_t& limb : limbs) {
      const uint64_t sum = uint64_t{~limb} + carry;
      limb = static_cast<uint32_t>(sum);
      carry = sum >> 32;
    }
  }
  char buffer[NUMVALE_INT128_TEXT_MAX];
  char* p = buffer + sizeof buffer;
  do {
    uint64_t rest = 0;
    for (int i = 3; i >= 0; --i) {
      const uint64_t part = (rest << 32) | limbs[i];
      limbs[i] = static_cast<uint32_t>(part / 10);
      rest = part % 10;
    }
    *--p = static_cast<char>('0' + rest);
  } while ((limbs[0] | limbs[1] | limbs[2] | limbs[3]) != 0);
  if (negative) *--p = '-';
  const int32_t length = static_cast<int32_t>(buffer + sizeof buffer - p);
  std::memcpy(text, p, static_cast<size_t>(length));
  return length;
}

// ---- Operand sets ---------------------------------------------------------

// Magnitudes below 2^bits, one value in four negative; plain modulo draws
// from a fixed-seed engine, as for the decimal operands.
Native Draw(std::mt19937_64& engine, int bits) {
  NativeUnsigned value = (NativeUnsigned{engine()} << 64) | engine();
  if (bits < 128) value &= (NativeUnsigned{1} << bits) - 1;
  const Native signed_value = static_cast<Native>(value);
  if (bits == 128) return signed_value;
  return engine() % 4 == 0 ? -signed_value : signed_value;
}

// A divisor whose magnitude takes exactly `words` 32-bit words: its top bit
// anywhere in the top word (below bit 127, so that it stays positive).
Native Divisor(std::mt19937_64& engine, int words) {
  const int top = 32 * (words - 1) + static_cast<int>(engine() % 32);
  const int top_bit = top > 126 ? 126 : top;
  const NativeUnsigned bit = NativeUnsigned{1} << top_bit;
  const NativeUnsigned random = (NativeUnsigned{engine()} << 64) | engine();
  const Native magnitude = static_cast<Native>((random & (bit - 1)) | bit);
  return engine() % 4 == 0 ? -magnitude : magnitude;
}

std::string Text(Native value) {
  char text[NUMVALE_INT128_TEXT_MAX];
  const Int128 record = Record(value);
  return std::string(text, static_cast<size_t>(NativeToString(&record, text)));
}

template <typename MakeA, typename MakeB>
IntegerOperands& MakeSet(std::string name, uint64_t seed, MakeA make_a,
                         MakeB make_b) {
  IntegerOperands& set = Store().emplace_back();
  set.name = std::move(name);
  std::mt19937_64 engine(seed);
  for (size_t i = 0; i < kSetSize; ++i) {
    const Native a = make_a(engine), b = make_b(engine);
    set.a.push_back(Record(a));
    set.b.push_back(Record(b));
    set.a_native.push_back(a);
    set.b_native.push_back(b);
    set.a_boost.emplace_back(Text(a));
    set.b_boost.emplace_back(Text(b));
    absl::int128 x, y;
    absl::SimpleAtoi(Text(a), &x);
    absl::SimpleAtoi(Text(b), &y);
    set.a_absl.push_back(x);
    set.b_absl.push_back(y);
    IntegerText text{};
    const std::string digits = Text(a);
    std::memcpy(text.bytes, digits.c_str(), digits.size() + 1);
    set.a_text.push_back(text);
  }
  return set;
}

// ---- The cases -------------------------------------------------------------

std::string Name(const char* export_name, const IntegerOperands& set,
                 const char* implementation) {
  return std::string(export_name) + "/" + set.name + "/" + implementation;
}

void AddTextCases(const IntegerOperands& set) {
  const IntegerText* texts = set.a_text.data();
  auto from = [&](const char* implementation, auto read) {
    AddCase(Name("Int128FromString", set, implementation),
            [texts, read](size_t i) {
              Int128 record;
              DoNotOptimize(read(&record, texts[i].bytes));
              DoNotOptimize(record);
            });
  };
  from("numvale", Int128FromString);
  from("int128", NativeFromString);
  AddCase(Name("Int128FromString", set, "boost"), [texts](size_t i) {
    Boost value(texts[i].bytes);
    DoNotOptimize(value);
  });
  AddCase(Name("Int128FromString", set, "absl"), [texts](size_t i) {
    absl::int128 value;
    DoNotOptimize(absl::SimpleAtoi(texts[i].bytes, &value));
    DoNotOptimize(value);
  });
  from("limbs", LimbsFromString);
  from("null", NullIntegerFromText);

  const Int128* records = set.a.data();
  auto to = [&](const char* implementation, auto write) {
    AddCase(Name("Int128ToString", set, implementation),
            [records, write](size_t i) {
              char text[NUMVALE_INT128_TEXT_MAX];
              DoNotOptimize(write(&records[i], text));
              DoNotOptimize(text);
            });
  };
  to("numvale", Int128ToString);
  to("int128", NativeToString);
  const Boost* boost_values = set.a_boost.data();
  AddCase(Name("Int128ToString", set, "boost"), [boost_values](size_t i) {
    DoNotOptimize(boost_values[i].str());
  });
  // One stream for all calls: absl writes int128 only to a stream.
  const absl::int128* absl_values = set.a_absl.data();
  auto stream = std::make_shared<std::ostringstream>();
  AddCase(Name("Int128ToString", set, "absl"), [absl_values, stream](size_t i) {
    stream->str(std::string());
    *stream << absl_values[i];
    DoNotOptimize(stream->str());
  });
  to("limbs", LimbsToString);
  to("null", NullIntegerToText);
}

void AddArithmeticCases(const IntegerOperands& set, bool division_only) {
  const Int128* a = set.a.data();
  const Int128* b = set.b.data();
  const Boost* a_boost = set.a_boost.data();
  const Boost* b_boost = set.b_boost.data();
  const absl::int128* a_absl = set.a_absl.data();
  const absl::int128* b_absl = set.b_absl.data();

  auto div = [&](const char* implementation, auto divide) {
    AddCase(Name("Int128Div", set, implementation), [a, b, divide](size_t i) {
      Int128 quotient = a[i], remainder;
      DoNotOptimize(divide(&quotient, &b[i], &remainder));
      DoNotOptimize(quotient);
      DoNotOptimize(remainder);
    });
  };
  div("numvale", Int128Div);
  div("int128", NativeDiv);
  AddCase(Name("Int128Div", set, "boost"), [a_boost, b_boost](size_t i) {
    DoNotOptimize(Boost(a_boost[i] / b_boost[i]));
    DoNotOptimize(Boost(a_boost[i] % b_boost[i]));
  });
  AddCase(Name("Int128Div", set, "absl"), [a_absl, b_absl](size_t i) {
    DoNotOptimize(a_absl[i] / b_absl[i]);
    DoNotOptimize(a_absl[i] % b_absl[i]);
  });
  div("null", NullIntegerDivide);
  if (division_only) return;

  auto add = [&](const char* implementation, auto sum) {
    AddCase(Name("Int128Add", set, implementation), [a, b, sum](size_t i) {
      Int128 result = b[i];
      DoNotOptimize(sum(&a[i], &result));
      DoNotOptimize(result);
    });
  };
  add("numvale", Int128Add);
  add("int128", NativeAdd);
  AddCase(Name("Int128Add", set, "boost"), [a_boost, b_boost](size_t i) {
    DoNotOptimize(Boost(a_boost[i] + b_boost[i]));
  });
  AddCase(Name("Int128Add", set, "absl"), [a_absl, b_absl](size_t i) {
    DoNotOptimize(a_absl[i] + b_absl[i]);
  });
  add("null", NullIntegerUpdate);

  auto compare = [&](const char* implementation, auto order) {
    AddCase(Name("Int128Compare", set, implementation),
            [a, b, order](size_t i) { DoNotOptimize(order(&a[i], &b[i])); });
  };
  compare("numvale", Int128Compare);
  compare("int128", NativeCompare);
  AddCase(Name("Int128Compare", set, "boost"), [a_boost, b_boost](size_t i) {
    DoNotOptimize(a_boost[i].compare(b_boost[i]));
  });
  AddCase(Name("Int128Compare", set, "absl"), [a_absl, b_absl](size_t i) {
    DoNotOptimize((a_absl[i] > b_absl[i]) - (a_absl[i] < b_absl[i]));
  });
  compare("null", NullIntegerCompare);
}

}  // namespace

void AddIntegerCases() {
  // Values below 2^32, below 2^64 and full 128-bit; a nonzero right operand
  // of the same size, so that the sets also serve division.
  const struct {
    const char* name;
    int bits;
  } kSizes[] = {{"32bit", 32}, {"64bit", 64}, {"128bit", 128}};
  uint64_t seed = 100;
  for (const auto& size : kSizes) {
    const int bits = size.bits;
    const IntegerOperands& set = MakeSet(
        size.name, ++seed, [bits](std::mt19937_64& e) { return Draw(e, bits); },
        [bits](std::mt19937_64& e) {
          const Native b = Draw(e, bits);
          return b == 0 ? Native{1} : b;
        });
    AddTextCases(set);
    AddArithmeticCases(set, false);
  }
  // Full 128-bit dividends over divisors of one to four 32-bit words.
  for (int words = 1; words <= 4; ++words) {
    const IntegerOperands& set = MakeSet(
        "by" + std::to_string(words) + "word", ++seed,
        [](std::mt19937_64& e) { return Draw(e, 128); },
        [words](std::mt19937_64& e) { return Divisor(e, words); });
    AddArithmeticCases(set, true);
  }
}

}  // namespace numvale::bench
