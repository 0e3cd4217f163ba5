// The integer cases: each export against Boost.Multiprecision's int128_t on
// its own values, a generic limb-by-limb text conversion, an empty exported
// function of the same shape and, in the x86-64 build only, plain code on
// the compiler's native __int128 (inline, no call) and absl::int128.
#include <array>
#include <boost/multiprecision/cpp_int.hpp>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <random>
#include <sstream>

#include "baseline.h"
#include "harness.h"
#include "null_exports.h"
#include "numvale.h"
#if NUMVALE_BENCH_FULL
#include <absl/numeric/int128.h>
#include <absl/strings/numbers.h>
#endif

namespace numvale::bench {
namespace {

using Boost = boost::multiprecision::int128_t;

struct IntegerText {
  char bytes[NUMVALE_INT128_TEXT_MAX + 1];
};

struct IntegerOperands {
  std::string name;
  std::vector<Int128> a, b;
  std::vector<Boost> a_boost, b_boost;
#if NUMVALE_BENCH_FULL
  std::vector<absl::int128> a_absl, b_absl;
#endif
  std::vector<IntegerText> a_text;
};

std::deque<IntegerOperands>& Store() {
  static std::deque<IntegerOperands> store;
  return store;
}

#if NUMVALE_BENCH_FULL
// ---- Plain code on native __int128 --------------------------------------

__extension__ typedef __int128 Native;
__extension__ typedef unsigned __int128 NativeUnsigned;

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
#endif  // NUMVALE_BENCH_FULL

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

// Records are built from two 64-bit halves, so that the sets are the same on
// targets without a 128-bit type.
Int128 Record(uint64_t high, uint64_t low) {
  Int128 record;
  std::memcpy(record.bytes, &low, sizeof low);
  std::memcpy(record.bytes + sizeof low, &high, sizeof high);
  return record;
}

// Two's complement negation of high:low.
Int128 Negated(uint64_t high, uint64_t low) {
  return Record(~high + (low == 0 ? 1 : 0), ~low + 1);
}

// Keeps the bits of high:low below bit `bits` (1 .. 127) and sets that bit
// when `set_top` is true.
void Truncate(int bits, bool set_top, uint64_t* high, uint64_t* low) {
  if (bits >= 64) {
    const uint64_t top = uint64_t{1} << (bits - 64);
    *high = (*high & (top - 1)) | (set_top ? top : 0);
  } else {
    const uint64_t top = uint64_t{1} << bits;
    *high = 0;
    *low = (*low & (top - 1)) | (set_top ? top : 0);
  }
}

// Magnitudes below 2^bits, one value in four negative; plain modulo draws
// from a fixed-seed engine, as for the decimal operands.
Int128 Draw(std::mt19937_64& engine, int bits) {
  uint64_t high = engine();
  uint64_t low = engine();
  if (bits == 128) return Record(high, low);
  Truncate(bits, false, &high, &low);
  return engine() % 4 == 0 ? Negated(high, low) : Record(high, low);
}

// A divisor whose magnitude takes exactly `words` 32-bit words: its top bit
// anywhere in the top word (below bit 127, so that it stays positive).
Int128 Divisor(std::mt19937_64& engine, int words) {
  const int top = 32 * (words - 1) + static_cast<int>(engine() % 32);
  uint64_t high = engine();
  uint64_t low = engine();
  Truncate(top > 126 ? 126 : top, true, &high, &low);
  return engine() % 4 == 0 ? Negated(high, low) : Record(high, low);
}

bool IsZero(const Int128& record) {
  static const Int128 kZero{};
  return std::memcmp(&record, &kZero, sizeof record) == 0;
}

// The text of a record, by the generic code, not by the library measured.
std::string Text(const Int128& record) {
  char text[NUMVALE_INT128_TEXT_MAX];
  return std::string(text, static_cast<size_t>(LimbsToString(&record, text)));
}

template <typename MakeA, typename MakeB>
IntegerOperands& MakeSet(std::string name, uint64_t seed, MakeA make_a,
                         MakeB make_b) {
  IntegerOperands& set = Store().emplace_back();
  set.name = std::move(name);
  std::mt19937_64 engine(seed);
  for (size_t i = 0; i < kSetSize; ++i) {
    const Int128 a = make_a(engine);
    const Int128 b = make_b(engine);
    const std::string a_text = Text(a), b_text = Text(b);
    set.a.push_back(a);
    set.b.push_back(b);
    set.a_boost.emplace_back(a_text);
    set.b_boost.emplace_back(b_text);
#if NUMVALE_BENCH_FULL
    absl::int128 x, y;
    // Every text here is an int128 value; absl failing to read one would
    // make its figures meaningless.
    if (!absl::SimpleAtoi(a_text, &x) || !absl::SimpleAtoi(b_text, &y)) {
      std::abort();
    }
    set.a_absl.push_back(x);
    set.b_absl.push_back(y);
#endif
    IntegerText text{};
    std::memcpy(text.bytes, a_text.c_str(), a_text.size() + 1);
    set.a_text.push_back(text);
  }
  return set;
}

// ---- The cases -------------------------------------------------------------

std::string Name(const char* export_name, const IntegerOperands& set,
                 const char* implementation) {
  return std::string(export_name) + "/" + set.name + "/" + implementation;
}

template <typename Read>
void AddFromString(const IntegerOperands& set, const char* implementation,
                   Read read) {
  const IntegerText* texts = set.a_text.data();
  AddCase(Name("Int128FromString", set, implementation),
          [texts, read](size_t i) {
            Int128 record;
            DoNotOptimize(read(&record, texts[i].bytes));
            DoNotOptimize(record);
          });
}

template <typename Write>
void AddToString(const IntegerOperands& set, const char* implementation,
                 Write write) {
  const Int128* records = set.a.data();
  AddCase(Name("Int128ToString", set, implementation),
          [records, write](size_t i) {
            char text[NUMVALE_INT128_TEXT_MAX];
            DoNotOptimize(write(&records[i], text));
            DoNotOptimize(text);
          });
}

template <typename Divide>
void AddDiv(const IntegerOperands& set, const char* implementation,
            Divide divide) {
  const Int128* a = set.a.data();
  const Int128* b = set.b.data();
  AddCase(Name("Int128Div", set, implementation), [a, b, divide](size_t i) {
    Int128 quotient = a[i], remainder;
    DoNotOptimize(divide(&quotient, &b[i], &remainder));
    DoNotOptimize(quotient);
    DoNotOptimize(remainder);
  });
}

template <typename Sum>
void AddAdd(const IntegerOperands& set, const char* implementation, Sum sum) {
  const Int128* a = set.a.data();
  const Int128* b = set.b.data();
  AddCase(Name("Int128Add", set, implementation), [a, b, sum](size_t i) {
    Int128 result = b[i];
    DoNotOptimize(sum(&a[i], &result));
    DoNotOptimize(result);
  });
}

template <typename Order>
void AddCompare(const IntegerOperands& set, const char* implementation,
                Order order) {
  const Int128* a = set.a.data();
  const Int128* b = set.b.data();
  AddCase(Name("Int128Compare", set, implementation),
          [a, b, order](size_t i) { DoNotOptimize(order(&a[i], &b[i])); });
}

void AddTextCases(const IntegerOperands& set) {
  AddFromString(set, "numvale", Int128FromString);
  const IntegerText* texts = set.a_text.data();
  AddCase(Name("Int128FromString", set, "boost"), [texts](size_t i) {
    Boost value(texts[i].bytes);
    DoNotOptimize(value);
  });
  AddFromString(set, "limbs", LimbsFromString);
  AddFromString(set, "null", NullIntegerFromText);

  AddToString(set, "numvale", Int128ToString);
  const Boost* boost_values = set.a_boost.data();
  AddCase(Name("Int128ToString", set, "boost"),
          [boost_values](size_t i) { DoNotOptimize(boost_values[i].str()); });
  AddToString(set, "limbs", LimbsToString);
  AddToString(set, "null", NullIntegerToText);
  if (const Baseline* baseline = LoadBaseline()) {
    AddFromString(set, "baseline", baseline->Int128FromString);
    AddToString(set, "baseline", baseline->Int128ToString);
  }
}

void AddArithmeticCases(const IntegerOperands& set, bool division_only) {
  const Boost* a_boost = set.a_boost.data();
  const Boost* b_boost = set.b_boost.data();
  AddDiv(set, "numvale", Int128Div);
  AddCase(Name("Int128Div", set, "boost"), [a_boost, b_boost](size_t i) {
    DoNotOptimize(Boost(a_boost[i] / b_boost[i]));
    DoNotOptimize(Boost(a_boost[i] % b_boost[i]));
  });
  AddDiv(set, "null", NullIntegerDivide);
  const Baseline* baseline = LoadBaseline();
  if (baseline != nullptr) AddDiv(set, "baseline", baseline->Int128Div);
  if (division_only) return;

  AddAdd(set, "numvale", Int128Add);
  AddCase(Name("Int128Add", set, "boost"), [a_boost, b_boost](size_t i) {
    DoNotOptimize(Boost(a_boost[i] + b_boost[i]));
  });
  AddAdd(set, "null", NullIntegerUpdate);

  AddCompare(set, "numvale", Int128Compare);
  AddCase(Name("Int128Compare", set, "boost"), [a_boost, b_boost](size_t i) {
    DoNotOptimize(a_boost[i].compare(b_boost[i]));
  });
  AddCompare(set, "null", NullIntegerCompare);
  if (baseline != nullptr) {
    AddAdd(set, "baseline", baseline->Int128Add);
    AddCompare(set, "baseline", baseline->Int128Compare);
  }
}

#if NUMVALE_BENCH_FULL
// Native __int128 and absl::int128, which the x86-64 build alone has.
void AddTextPeers(const IntegerOperands& set) {
  AddFromString(set, "int128", NativeFromString);
  const IntegerText* texts = set.a_text.data();
  AddCase(Name("Int128FromString", set, "absl"), [texts](size_t i) {
    absl::int128 value;
    DoNotOptimize(absl::SimpleAtoi(texts[i].bytes, &value));
    DoNotOptimize(value);
  });

  AddToString(set, "int128", NativeToString);
  // One stream for all calls: absl writes int128 only to a stream.
  const absl::int128* absl_values = set.a_absl.data();
  auto stream = std::make_shared<std::ostringstream>();
  AddCase(Name("Int128ToString", set, "absl"), [absl_values, stream](size_t i) {
    stream->str(std::string());
    *stream << absl_values[i];
    DoNotOptimize(stream->str());
  });
}

void AddArithmeticPeers(const IntegerOperands& set, bool division_only) {
  const absl::int128* a_absl = set.a_absl.data();
  const absl::int128* b_absl = set.b_absl.data();
  AddDiv(set, "int128", NativeDiv);
  AddCase(Name("Int128Div", set, "absl"), [a_absl, b_absl](size_t i) {
    DoNotOptimize(a_absl[i] / b_absl[i]);
    DoNotOptimize(a_absl[i] % b_absl[i]);
  });
  if (division_only) return;

  AddAdd(set, "int128", NativeAdd);
  AddCase(Name("Int128Add", set, "absl"),
          [a_absl, b_absl](size_t i) { DoNotOptimize(a_absl[i] + b_absl[i]); });

  AddCompare(set, "int128", NativeCompare);
  AddCase(Name("Int128Compare", set, "absl"), [a_absl, b_absl](size_t i) {
    DoNotOptimize((a_absl[i] > b_absl[i]) - (a_absl[i] < b_absl[i]));
  });
}
#else
void AddTextPeers(const IntegerOperands&) {}
void AddArithmeticPeers(const IntegerOperands&, bool) {}
#endif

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
          const Int128 b = Draw(e, bits);
          return IsZero(b) ? Record(0, 1) : b;
        });
    AddTextCases(set);
    AddTextPeers(set);
    AddArithmeticCases(set, false);
    AddArithmeticPeers(set, false);
  }
  // Full 128-bit dividends over divisors of one to four 32-bit words.
  for (int words = 1; words <= 4; ++words) {
    const IntegerOperands& set = MakeSet(
        "by" + std::to_string(words) + "word", ++seed,
        [](std::mt19937_64& e) { return Draw(e, 128); },
        [words](std::mt19937_64& e) { return Divisor(e, words); });
    AddArithmeticCases(set, true);
    AddArithmeticPeers(set, true);
  }
}

}  // namespace numvale::bench
