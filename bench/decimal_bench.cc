// The decimal cases: each export against (a) the decNumber calls it makes,
// linked statically from the same decNumber build, (b) an empty exported
// function of the same shape and, in the x86-64 build only, (c) Intel's
// library on the same DPD records and (d) GCC's native _Decimal128 (BID)
// where it has the operation (clang has no decimal types).
#include <array>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "baseline.h"
#include "decimal/decnumber.h"
#include "harness.h"
#include "null_exports.h"
#include "operands.h"
#if NUMVALE_BENCH_FULL
#include "intel_dpd.h"
#endif

namespace numvale::bench {
namespace {

// A decimal text in a buffer that can take any result, as DecimalAdd needs,
// and every operand text of the sets (up to 43 characters: a sign, "0." and
// 40 places, which leave no room for the NUL in 43 bytes).
struct TextBuffer {
  char bytes[64];
};

// Operands laid out for the loops: flat arrays, nothing to look up per call.
struct DecimalOperands {
  std::string name;
  std::vector<Decfloat34> a, b;
  std::vector<TextBuffer> a_text, b_text;
  std::vector<std::array<uint8_t, 16>> a_bid, b_bid;
};

struct Decimal64Operands {
  std::string name;
  std::vector<Decfloat16> a, b;
  std::vector<std::array<uint8_t, 8>> a_bid, b_bid;
};

TextBuffer Buffer(const std::string& text) {
  TextBuffer buffer{};
  if (text.size() >= sizeof buffer.bytes) std::abort();
  std::memcpy(buffer.bytes, text.c_str(), text.size() + 1);
  return buffer;
}

// Kept for the whole run: the cases point into them.
std::deque<DecimalOperands>& DecimalStore() {
  static std::deque<DecimalOperands> store;
  return store;
}
std::deque<Decimal64Operands>& Decimal64Store() {
  static std::deque<Decimal64Operands> store;
  return store;
}
std::deque<UInt32Set>& UInt32Store() {
  static std::deque<UInt32Set> store;
  return store;
}

// ---- The decNumber call sequences of the exports, as the floor ---------

decContext Context128() {
  decContext context;
  decContextDefault(&context, DEC_INIT_DECIMAL128);
  return context;
}

decimal128 Load(const Decfloat34* record) {
  decimal128 d;
  std::memcpy(&d, record, sizeof d);
  return d;
}

void Store(Decfloat34* record, const decimal128& d) {
  std::memcpy(record, &d, sizeof d);
}

void BareZero(Decfloat34* result) {
  decContext context = Context128();
  decNumber zero;
  decNumberZero(&zero);
  decimal128 encoded;
  decimal128FromNumber(&encoded, &zero, &context);
  Store(result, encoded);
}

void BareFromUInt32(Decfloat34* result, uint32_t value) {
  decContext context = Context128();
  decNumber number;
  decNumberFromUInt32(&number, value);
  decimal128 encoded;
  decimal128FromNumber(&encoded, &number, &context);
  Store(result, encoded);
}

uint32_t BareFromString(Decfloat34* result, const char* text) {
  decContext context = Context128();
  decNumber number;
  decNumberFromString(&number, text, &context);
  decimal128 encoded;
  decimal128FromNumber(&encoded, &number, &context);
  Store(result, encoded);
  return context.status;
}

int32_t BareToString(const Decfloat34* value, char* text) {
  const decimal128 encoded = Load(value);
  decimal128ToString(&encoded, text);
  return static_cast<int32_t>(std::strlen(text));
}

void BareWiden(Decfloat34* result, const Decfloat16* value) {
  decimal64 narrow;
  std::memcpy(&narrow, value, sizeof narrow);
  decNumber number;
  decimal64ToNumber(&narrow, &number);
  decContext context = Context128();
  decimal128 wide;
  decimal128FromNumber(&wide, &number, &context);
  Store(result, wide);
}

template <decNumber* (*kOperation)(decNumber*, const decNumber*,
                                   const decNumber*, decContext*)>
void BareApply(Decfloat34* a, const Decfloat34* b) {
  decContext context = Context128();
  const decimal128 left_record = Load(a), right_record = Load(b);
  decNumber left, right, result;
  decimal128ToNumber(&left_record, &left);
  decimal128ToNumber(&right_record, &right);
  kOperation(&result, &left, &right, &context);
  decimal128 encoded;
  decimal128FromNumber(&encoded, &result, &context);
  Store(a, encoded);
}

int32_t BareCompare(const Decfloat34* a, const Decfloat34* b) {
  decContext context = Context128();
  const decimal128 left_record = Load(a), right_record = Load(b);
  decNumber left, right, order;
  decimal128ToNumber(&left_record, &left);
  decimal128ToNumber(&right_record, &right);
  decNumberCompare(&order, &left, &right, &context);
  return decNumberToInt32(&order, &context);
}

void BareReadTexts(const char* left_text, const char* right_text,
                   decContext* context, decNumber* left, decNumber* right) {
  decimal128 left_record, right_record;
  decimal128FromString(&left_record, left_text, context);
  decimal128FromString(&right_record, right_text, context);
  decimal128ToNumber(&left_record, left);
  decimal128ToNumber(&right_record, right);
}

char* BareTextAdd(const char* left, char* right) {
  decContext context = Context128();
  decNumber a, b, sum;
  BareReadTexts(left, right, &context, &a, &b);
  decNumberAdd(&sum, &a, &b, &context);
  decNumberToEngString(&sum, right);
  return right;
}

int32_t BareTextCompare(const char* left, const char* right) {
  decContext context = Context128();
  decNumber a, b, order;
  BareReadTexts(left, right, &context, &a, &b);
  decNumberCompare(&order, &a, &b, &context);
  return decNumberToInt32(&order, &context);
}

int32_t BareCompare64(const Decimal64* left, const Decimal64* right) {
  decContext context;
  decContextDefault(&context, DEC_INIT_DECIMAL64);
  decimal64 left_record, right_record;
  std::memcpy(&left_record, left, sizeof left_record);
  std::memcpy(&right_record, right, sizeof right_record);
  decNumber a, b, order;
  decimal64ToNumber(&left_record, &a);
  decimal64ToNumber(&right_record, &b);
  decNumberCompare(&order, &a, &b, &context);
  return decNumberToInt32(&order, &context);
}

// ---- The cases ----------------------------------------------------------

// One case per implementation of a record operation a := f(a, b).
template <typename Update>
void AddUpdate(const std::string& name, const DecimalOperands& set,
               const std::string& implementation, Update update) {
  const Decfloat34* a = set.a.data();
  const Decfloat34* b = set.b.data();
  AddCase(name + "/" + set.name + "/" + implementation,
          [a, b, update](size_t i) {
            Decfloat34 record = a[i];
            DoNotOptimize(update(&record, &b[i]));
            DoNotOptimize(record);
          });
}

template <typename Compare>
void AddRecordCompare(const std::string& name, const DecimalOperands& set,
                      const std::string& implementation, Compare compare) {
  const Decfloat34* a = set.a.data();
  const Decfloat34* b = set.b.data();
  AddCase(name + "/" + set.name + "/" + implementation,
          [a, b, compare](size_t i) { DoNotOptimize(compare(&a[i], &b[i])); });
}

template <typename FromText>
void AddFromString(const DecimalOperands& set,
                   const std::string& implementation, FromText from_text) {
  const TextBuffer* texts = set.a_text.data();
  AddCase("Decfloat34FromString/" + set.name + "/" + implementation,
          [texts, from_text](size_t i) {
            Decfloat34 record;
            DoNotOptimize(from_text(&record, texts[i].bytes));
            DoNotOptimize(record);
          });
}

template <typename ToText>
void AddToString(const DecimalOperands& set, const std::string& implementation,
                 ToText to_text) {
  const Decfloat34* records = set.a.data();
  AddCase("Decfloat34ToString/" + set.name + "/" + implementation,
          [records, to_text](size_t i) {
            TextBuffer text;
            DoNotOptimize(to_text(&records[i], text.bytes));
            DoNotOptimize(text);
          });
}

// DecimalAdd writes into its right operand, so each call gets a fresh copy.
template <typename TextAdd>
void AddTextAdd(const DecimalOperands& set, const std::string& implementation,
                TextAdd text_add) {
  const TextBuffer* left = set.a_text.data();
  const TextBuffer* right = set.b_text.data();
  AddCase("DecimalAdd/" + set.name + "/" + implementation,
          [left, right, text_add](size_t i) {
            TextBuffer sum = right[i];
            DoNotOptimize(text_add(left[i].bytes, sum.bytes));
            DoNotOptimize(sum);
          });
}

template <typename TextCompare>
void AddTextCompare(const DecimalOperands& set,
                    const std::string& implementation,
                    TextCompare text_compare) {
  const TextBuffer* left = set.a_text.data();
  const TextBuffer* right = set.b_text.data();
  AddCase("DecimalCompare/" + set.name + "/" + implementation,
          [left, right, text_compare](size_t i) {
            DoNotOptimize(text_compare(left[i].bytes, right[i].bytes));
          });
}

template <typename Widen>
void AddWiden(const Decimal64Operands& set, const std::string& implementation,
              Widen widen) {
  const Decfloat16* a = set.a.data();
  AddCase("Decfloat16ToDecfloat34/" + set.name + "/" + implementation,
          [a, widen](size_t i) {
            Decfloat34 wide;
            DoNotOptimize(widen(&wide, &a[i]));
            DoNotOptimize(wide);
          });
}

template <typename Order>
void AddCompare64(const Decimal64Operands& set,
                  const std::string& implementation, Order order) {
  const Decfloat16* a = set.a.data();
  const Decfloat16* b = set.b.data();
  AddCase("Decimal64Compare/" + set.name + "/" + implementation,
          [a, b, order](size_t i) { DoNotOptimize(order(&a[i], &b[i])); });
}

template <typename FromUInt32>
void AddFromUInt32(const UInt32Set& set, const std::string& implementation,
                   FromUInt32 convert) {
  const uint32_t* values = set.values.data();
  AddCase("Decfloat34FromUInt32/" + set.name + "/" + implementation,
          [values, convert](size_t i) {
            Decfloat34 record;
            DoNotOptimize(convert(&record, values[i]));
            DoNotOptimize(record);
          });
}

template <typename Zero>
void AddZero(const std::string& implementation, Zero zero) {
  AddCase("Decfloat34Zero/-/" + implementation, [zero](size_t) {
    Decfloat34 record;
    DoNotOptimize(zero(&record));
    DoNotOptimize(record);
  });
}

void AddDecfloat34Cases(const DecimalOperands& set) {
  AddFromString(set, "numvale", Decfloat34FromString);
  AddFromString(set, "decnumber", BareFromString);
  AddFromString(set, "null", NullRecordFromText);

  AddToString(set, "numvale", Decfloat34ToString);
  AddToString(set, "decnumber", BareToString);
  AddToString(set, "null", NullRecordToText);

  AddUpdate("Decfloat34Add", set, "numvale", Decfloat34Add);
  AddUpdate("Decfloat34Add", set, "decnumber",
            [](Decfloat34* a, const Decfloat34* b) {
              BareApply<decNumberAdd>(a, b);
              return 0;
            });
  AddUpdate("Decfloat34Add", set, "null", NullRecordUpdate);

  AddUpdate("Decfloat34Div", set, "numvale", Decfloat34Div);
  AddUpdate("Decfloat34Div", set, "decnumber",
            [](Decfloat34* a, const Decfloat34* b) {
              BareApply<decNumberDivide>(a, b);
              return 0;
            });
  AddUpdate("Decfloat34Div", set, "null", NullRecordUpdate);

  AddRecordCompare("Decfloat34Compare", set, "numvale", Decfloat34Compare);
  AddRecordCompare("Decfloat34Compare", set, "decnumber", BareCompare);
  AddRecordCompare("Decfloat34Compare", set, "null", NullRecordCompare);

  AddTextAdd(set, "numvale", DecimalAdd);
  AddTextAdd(set, "decnumber", BareTextAdd);
  AddTextAdd(set, "null", NullTextUpdate);

  AddTextCompare(set, "numvale", DecimalCompare);
  AddTextCompare(set, "decnumber", BareTextCompare);
  AddTextCompare(set, "null", NullTextCompare);

  if (const Baseline* baseline = LoadBaseline()) {
    AddFromString(set, "baseline", baseline->Decfloat34FromString);
    AddToString(set, "baseline", baseline->Decfloat34ToString);
    AddUpdate("Decfloat34Add", set, "baseline", baseline->Decfloat34Add);
    AddUpdate("Decfloat34Div", set, "baseline", baseline->Decfloat34Div);
    AddRecordCompare("Decfloat34Compare", set, "baseline",
                     baseline->Decfloat34Compare);
    AddTextAdd(set, "baseline", baseline->DecimalAdd);
    AddTextCompare(set, "baseline", baseline->DecimalCompare);
  }
}

void AddDecimal64Cases(const Decimal64Operands& set) {
  AddWiden(set, "numvale", Decfloat16ToDecfloat34);
  AddWiden(set, "decnumber", [](Decfloat34* wide, const Decfloat16* narrow) {
    BareWiden(wide, narrow);
    return 0;
  });
  AddWiden(set, "null", NullRecordFromRecord);

  AddCompare64(set, "numvale", Decimal64Compare);
  AddCompare64(set, "decnumber", BareCompare64);
  AddCompare64(set, "null", NullRecord64Compare);
  if (const Baseline* baseline = LoadBaseline()) {
    AddWiden(set, "baseline", baseline->Decfloat16ToDecfloat34);
    AddCompare64(set, "baseline", baseline->Decimal64Compare);
  }
}

void AddUInt32Cases(const UInt32Set& set) {
  AddFromUInt32(set, "numvale", Decfloat34FromUInt32);
  AddFromUInt32(set, "decnumber", [](Decfloat34* record, uint32_t value) {
    BareFromUInt32(record, value);
    return record;
  });
  AddFromUInt32(set, "null", NullRecordFromUInt32);
  if (const Baseline* baseline = LoadBaseline()) {
    AddFromUInt32(set, "baseline", baseline->Decfloat34FromUInt32);
  }
}

void AddZeroCases() {
  AddZero("numvale", Decfloat34Zero);
  AddZero("decnumber", [](Decfloat34* record) {
    BareZero(record);
    return record;
  });
  AddZero("null", NullRecordOut);
  if (const Baseline* baseline = LoadBaseline()) {
    AddZero("baseline", baseline->Decfloat34Zero);
  }
}

#if NUMVALE_BENCH_FULL
// ---- Intel's library, in the x86-64 build only ---------------------------

// Also prepares the BID forms of the operands, for GCC's native types.
void AddIntelCases(DecimalOperands& set) {
  for (size_t i = 0; i < kSetSize; ++i) {
    IntelDpdToBid128(&set.a[i], set.a_bid.emplace_back().data());
    IntelDpdToBid128(&set.b[i], set.b_bid.emplace_back().data());
  }
  AddFromString(set, "intel", IntelDecfloat34FromString);
  AddToString(set, "intel", IntelDecfloat34ToString);
  AddUpdate("Decfloat34Add", set, "intel", IntelDecfloat34Add);
  AddUpdate("Decfloat34Div", set, "intel", IntelDecfloat34Div);
  AddRecordCompare("Decfloat34Compare", set, "intel", IntelDecfloat34Compare);
  AddTextAdd(set, "intel", IntelDecimalAdd);
  AddTextCompare(set, "intel", IntelDecimalCompare);
}

void AddIntelCases(Decimal64Operands& set) {
  for (size_t i = 0; i < kSetSize; ++i) {
    IntelDpdToBid64(&set.a[i], set.a_bid.emplace_back().data());
    IntelDpdToBid64(&set.b[i], set.b_bid.emplace_back().data());
  }
  AddWiden(set, "intel", IntelDecfloat16ToDecfloat34);
  AddCompare64(set, "intel", IntelDecimal64Compare);
}

void AddIntelCases(const UInt32Set& set) {
  AddFromUInt32(set, "intel", IntelDecfloat34FromUInt32);
}

void AddIntelZeroCase() { AddZero("intel", IntelDecfloat34Zero); }
#else
template <typename Set>
void AddIntelCases(Set&) {}
void AddIntelZeroCase() {}
#endif

#if NUMVALE_BENCH_FULL && defined(__DEC128_MANT_DIG__)
// ---- GCC's native decimal types (BID), where the compiler has them -------

using Native128 = float __attribute__((mode(TD)));
using Native64 = float __attribute__((mode(DD)));

template <typename Native, size_t kSize>
Native FromBits(const std::array<uint8_t, kSize>& bits) {
  static_assert(sizeof(Native) == kSize, "native decimal size");
  Native value;
  std::memcpy(&value, bits.data(), kSize);
  return value;
}

template <typename Native>
int32_t NativeOrder(Native a, Native b) {
  return (a > b) - (a < b);
}

void AddNativeCases(const DecimalOperands& set) {
  const auto* a = set.a_bid.data();
  const auto* b = set.b_bid.data();
  const std::string operands = "/" + set.name + "/native";
  AddCase("Decfloat34Add" + operands, [a, b](size_t i) {
    DoNotOptimize(FromBits<Native128>(a[i]) + FromBits<Native128>(b[i]));
  });
  AddCase("Decfloat34Div" + operands, [a, b](size_t i) {
    DoNotOptimize(FromBits<Native128>(a[i]) / FromBits<Native128>(b[i]));
  });
  AddCase("Decfloat34Compare" + operands, [a, b](size_t i) {
    DoNotOptimize(
        NativeOrder(FromBits<Native128>(a[i]), FromBits<Native128>(b[i])));
  });
}

void AddNativeCases(const Decimal64Operands& set) {
  const auto* a = set.a_bid.data();
  const auto* b = set.b_bid.data();
  AddCase("Decfloat16ToDecfloat34/" + set.name + "/native", [a](size_t i) {
    DoNotOptimize(static_cast<Native128>(FromBits<Native64>(a[i])));
  });
  AddCase("Decimal64Compare/" + set.name + "/native", [a, b](size_t i) {
    DoNotOptimize(
        NativeOrder(FromBits<Native64>(a[i]), FromBits<Native64>(b[i])));
  });
}

void AddNativeCases(const UInt32Set& set) {
  const uint32_t* values = set.values.data();
  AddCase("Decfloat34FromUInt32/" + set.name + "/native", [values](size_t i) {
    DoNotOptimize(static_cast<Native128>(values[i]));
  });
}

void AddNativeZeroCase() {
  AddCase("Decfloat34Zero/-/native", [](size_t) {
    Native128 zero = static_cast<Native128>(0);
    DoNotOptimize(zero);
  });
}
#else
template <typename Set>
void AddNativeCases(const Set&) {}
void AddNativeZeroCase() {}
#endif

}  // namespace

void AddDecimalCases() {
  AddZeroCases();
  AddIntelZeroCase();
  AddNativeZeroCase();
  for (UInt32Set& source : UInt32Sets()) {
    const UInt32Set& set = UInt32Store().emplace_back(std::move(source));
    AddUInt32Cases(set);
    AddIntelCases(set);
    AddNativeCases(set);
  }
  for (const DecimalSet& source : DecimalSets()) {
    DecimalOperands& set = DecimalStore().emplace_back();
    set.name = source.name;
    set.a = source.records;
    set.b = source.other_records;
    for (size_t i = 0; i < kSetSize; ++i) {
      set.a_text.push_back(Buffer(source.texts[i]));
      set.b_text.push_back(Buffer(source.others[i]));
    }
    AddDecfloat34Cases(set);
    AddIntelCases(set);
    AddNativeCases(set);
  }
  for (Decimal64Set& source : Decimal64Sets()) {
    Decimal64Operands& set = Decimal64Store().emplace_back();
    set.name = source.name;
    set.a = std::move(source.records);
    set.b = std::move(source.other_records);
    AddDecimal64Cases(set);
    AddIntelCases(set);
    AddNativeCases(set);
  }
}

}  // namespace numvale::bench
