// The integer cases: each export against its peers (int128_peers.h) and an
// empty exported function of the same shape.
#include <cstdlib>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "baseline.h"
#include "harness.h"
#include "int128_peers.h"
#include "null_exports.h"
#include "numvale.h"

namespace numvale::bench {
namespace {

using Boost = BoostInt128;

struct IntegerText {
  char bytes[NUMVALE_INT128_TEXT_MAX + 1];
};

struct IntegerOperands {
  std::string name;
  std::vector<Int128> a, b;
  std::vector<Boost> a_boost, b_boost;
  std::vector<IntegerText> a_text;
};

std::deque<IntegerOperands>& Store() {
  static std::deque<IntegerOperands> store;
  return store;
}

// ---- Operand texts ---------------------------------------------------------

// The text of a record by dividing four 32-bit limbs by ten, most
// significant first, once per digit: not by any implementation measured.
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

// The exports' shapes: numvale, its peers on records, the empty call and
// the baseline build.
struct IntegerImplementation {
  const char* name;
  decltype(&Int128FromString) from_string;
  decltype(&Int128ToString) to_string;
  decltype(&Int128Add) add;
  decltype(&Int128Div) div;
  decltype(&Int128Compare) compare;
};

std::vector<IntegerImplementation> IntegerImplementations() {
  std::vector<IntegerImplementation> list = {
    {"numvale", Int128FromString, Int128ToString, Int128Add, Int128Div,
     Int128Compare},
#if NUMVALE_BENCH_FULL
    {"int128", NativeInt128FromString, NativeInt128ToString, NativeInt128Add,
     NativeInt128Div, NativeInt128Compare},
    {"absl", AbslInt128FromString, AbslInt128ToString, AbslInt128Add,
     AbslInt128Div, AbslInt128Compare},
#endif
    {"null", NullIntegerFromText, NullIntegerToText, NullIntegerUpdate,
     NullIntegerDivide, NullIntegerCompare},
  };
  if (const Baseline* b = LoadBaseline()) {
    list.push_back({"baseline", b->Int128FromString, b->Int128ToString,
                    b->Int128Add, b->Int128Div, b->Int128Compare});
  }
  return list;
}

void AddTextCases(const IntegerOperands& set) {
  for (const IntegerImplementation& i : IntegerImplementations()) {
    AddFromString(set, i.name, i.from_string);
    AddToString(set, i.name, i.to_string);
  }
  const IntegerText* texts = set.a_text.data();
  AddCase(Name("Int128FromString", set, "boost"), [texts](size_t i) {
    Boost value;
    BoostInt128FromString(&value, texts[i].bytes);
    DoNotOptimize(value);
  });
  const Boost* boost_values = set.a_boost.data();
  AddCase(Name("Int128ToString", set, "boost"), [boost_values](size_t i) {
    char text[NUMVALE_INT128_TEXT_MAX];
    DoNotOptimize(BoostInt128ToString(&boost_values[i], text));
    DoNotOptimize(text);
  });
}

void AddArithmeticCases(const IntegerOperands& set, bool division_only) {
  for (const IntegerImplementation& i : IntegerImplementations()) {
    AddDiv(set, i.name, i.div);
    if (division_only) continue;
    AddAdd(set, i.name, i.add);
    AddCompare(set, i.name, i.compare);
  }
  const Boost* a = set.a_boost.data();
  const Boost* b = set.b_boost.data();
  AddCase(Name("Int128Div", set, "boost"), [a, b](size_t i) {
    Boost quotient, remainder;
    BoostInt128Div(&a[i], &b[i], &quotient, &remainder);
    DoNotOptimize(quotient);
    DoNotOptimize(remainder);
  });
  if (division_only) return;
  AddCase(Name("Int128Add", set, "boost"), [a, b](size_t i) {
    Boost sum;
    BoostInt128Add(&a[i], &b[i], &sum);
    DoNotOptimize(sum);
  });
  AddCase(Name("Int128Compare", set, "boost"), [a, b](size_t i) {
    DoNotOptimize(BoostInt128Compare(&a[i], &b[i]));
  });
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
          const Int128 b = Draw(e, bits);
          return IsZero(b) ? Record(0, 1) : b;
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
