// The decimal cases: each export against (a) the decNumber calls it makes,
// (b) decNumber's decQuad/decDouble module and, in the x86-64 Linux build
// only, (c) Intel's library on the same DPD records and (d) on its own BID
// records, and (e) an empty exported function of the same shape; each in a
// shared library of its own. Also the growth of the text exports with the
// length of the text.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "baseline.h"
#include "decnumber_calls.h"
#include "decquad_dpd.h"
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
  // The loops use one index for both operands: a[i] goes with b[i], and a_text[i] with b_text[i].
  std::vector<Decfloat34> a, b;
  std::vector<TextBuffer> a_text, b_text;
};

struct Decimal64Operands {
  std::string name;
  std::vector<Decfloat16> a, b;
};

// Aborts rather than cut a text short. The copy takes size() + 1 bytes to include the NUL, so 63
// characters is the most that fits in 64 bytes; a 43-character text copies 44.
TextBuffer Buffer(const std::string& text) {
  TextBuffer buffer{};
  if (text.size() >= sizeof buffer.bytes) std::abort();
  std::memcpy(buffer.bytes, text.c_str(), text.size() + 1);
  return buffer;
}

// Kept for the whole run: the cases point into them.
std::deque<DecimalOperands>& DecimalStore() {
  // A deque keeps references to its elements valid while more are appended at the end, so a set
  // already handed to cases stays where it is.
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

// ---- The cases ----------------------------------------------------------

// One case per implementation of a record operation a := f(a, b).
template <typename Update>
void AddUpdate(const std::string& name, const DecimalOperands& set,
               const std::string& implementation, Update update) {
  // The case keeps these raw pointers, not the set, so the vectors must be filled before this call
  // and must not grow afterwards.
  const Decfloat34* a = set.a.data();
  const Decfloat34* b = set.b.data();
  AddCase(name + "/" + set.name + "/" + implementation,
          [a, b, update](size_t i) {
            // The operation overwrites its left operand. Working on a copy leaves a[i] unchanged
            // for the next pass over the set; without it, each pass would start from the previous
            // pass's results. The copy is timed too, equally for each implementation.
            Decfloat34 record = a[i];
            DoNotOptimize(update(&record, &b[i]));
            // The record is consumed as well as the return value, so that the compiler cannot
            // treat the stored result as unused.
            DoNotOptimize(record);
          });
}

template <typename Compare>
void AddRecordCompare(const std::string& name, const DecimalOperands& set,
                      const std::string& implementation, Compare compare) {
  // A comparison takes both operands as const, so it gets pointers straight into the set and,
  // unlike AddUpdate, no copy is timed.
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
            // Left uninitialised because it is only an output; clearing it here would add to the
            // time of each call.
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
            // Room for the text is made on the stack for each call, again without clearing, so the
            // 64 bytes add no filling cost to the conversion.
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
            // Copies all 64 bytes whatever the length of the text, so the cost of the copy does
            // not vary with the operand, and the spare bytes give the sum room to be longer than
            // the text it replaces.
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
  // Widening has one operand, so only a is read; the set's b serves AddCompare64.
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
  // The set's values are already a flat array, so it is used as it comes, with no operand struct
  // of its own as the record sets have.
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
  // Zero has no operands, so "-" stands where other cases have the set's name, keeping names in
  // three parts: operation, set, implementation. The index is ignored for the same reason.
  AddCase("Decfloat34Zero/-/" + implementation, [zero](size_t) {
    Decfloat34 record;
    DoNotOptimize(zero(&record));
    DoNotOptimize(record);
  });
}

// Intel's library on BID records: its operands are the sets' records
// converted to BID once, before the timing.
constexpr const char* kIntelBid = "intelbid";

bool OnBidRecords(const char* implementation) {
  return std::strcmp(implementation, kIntelBid) == 0;
}

// One implementation of every record and text operation on one set.
struct DecimalImplementation {
  // The field types come from the library's own exports, so an implementation with another
  // signature does not compile. The tables fill the fields by position, and add and div have the
  // same type: swapping those two would compile and time each under the other's name.
  const char* name;
  decltype(&Decfloat34FromString) from_string;
  decltype(&Decfloat34ToString) to_string;
  decltype(&Decfloat34Add) add;
  decltype(&Decfloat34Div) div;
  decltype(&Decfloat34Compare) compare;
  decltype(&DecimalAdd) text_add;
  decltype(&DecimalCompare) text_compare;
};

struct Decimal64Implementation {
  // Kept apart from DecimalImplementation because these two operations run over the decimal64
  // sets, not the decimal128 ones.
  const char* name;
  decltype(&Decfloat16ToDecfloat34) widen;
  decltype(&Decimal64Compare) compare;
};

struct ConversionImplementation {
  // These two need no decimal operands: zero is registered once per implementation, from_uint32
  // once per implementation and integer set.
  const char* name;
  decltype(&Decfloat34Zero) zero;
  decltype(&Decfloat34FromUInt32) from_uint32;
};

std::vector<DecimalImplementation> DecimalImplementations() {
  std::vector<DecimalImplementation> list = {
    {"numvale", Decfloat34FromString, Decfloat34ToString, Decfloat34Add,
     Decfloat34Div, Decfloat34Compare, DecimalAdd, DecimalCompare},
    {"decnumber", DecNumberDecfloat34FromString, DecNumberDecfloat34ToString,
     DecNumberDecfloat34Add, DecNumberDecfloat34Div, DecNumberDecfloat34Compare,
     DecNumberDecimalAdd, DecNumberDecimalCompare},
    {"decquad", DecQuadDecfloat34FromString, DecQuadDecfloat34ToString,
     DecQuadDecfloat34Add, DecQuadDecfloat34Div, DecQuadDecfloat34Compare,
     DecQuadDecimalAdd, DecQuadDecimalCompare},
#if NUMVALE_BENCH_FULL
    {"intel", IntelDecfloat34FromString, IntelDecfloat34ToString,
     IntelDecfloat34Add, IntelDecfloat34Div, IntelDecfloat34Compare,
     IntelDecimalAdd, IntelDecimalCompare},
    {kIntelBid, IntelBidDecfloat34FromString, IntelBidDecfloat34ToString,
     IntelBidDecfloat34Add, IntelBidDecfloat34Div, IntelBidDecfloat34Compare,
     IntelDecimalAdd, IntelDecimalCompare},
#endif
    {"null", NullRecordFromText, NullRecordToText, NullRecordUpdate,
     NullRecordUpdate, NullRecordCompare, NullTextUpdate, NullTextCompare},
  };
  if (const Baseline* b = LoadBaseline()) {
    list.push_back({"baseline", b->Decfloat34FromString, b->Decfloat34ToString,
                    b->Decfloat34Add, b->Decfloat34Div, b->Decfloat34Compare,
                    b->DecimalAdd, b->DecimalCompare});
  }
  return list;
}

std::vector<Decimal64Implementation> Decimal64Implementations() {
  std::vector<Decimal64Implementation> list = {
    {"numvale", Decfloat16ToDecfloat34, Decimal64Compare},
    {"decnumber", DecNumberDecfloat16ToDecfloat34, DecNumberDecimal64Compare},
    {"decquad", DecQuadDecfloat16ToDecfloat34, DecQuadDecimal64Compare},
#if NUMVALE_BENCH_FULL
    {"intel", IntelDecfloat16ToDecfloat34, IntelDecimal64Compare},
    {kIntelBid, IntelBidDecfloat16ToDecfloat34, IntelBidDecimal64Compare},
#endif
    {"null", NullRecordFromRecord, NullRecord64Compare},
  };
  if (const Baseline* b = LoadBaseline()) {
    list.push_back(
        {"baseline", b->Decfloat16ToDecfloat34, b->Decimal64Compare});
  }
  return list;
}

std::vector<ConversionImplementation> ConversionImplementations() {
  std::vector<ConversionImplementation> list = {
    {"numvale", Decfloat34Zero, Decfloat34FromUInt32},
    {"decnumber", DecNumberDecfloat34Zero, DecNumberDecfloat34FromUInt32},
    {"decquad", DecQuadDecfloat34Zero, DecQuadDecfloat34FromUInt32},
#if NUMVALE_BENCH_FULL
    {"intel", IntelDecfloat34Zero, IntelDecfloat34FromUInt32},
    {kIntelBid, IntelBidDecfloat34Zero, IntelBidDecfloat34FromUInt32},
#endif
    {"null", NullRecordOut, NullRecordFromUInt32},
  };
  if (const Baseline* b = LoadBaseline()) {
    list.push_back({"baseline", b->Decfloat34Zero, b->Decfloat34FromUInt32});
  }
  return list;
}

// Registers the seven cases of one implementation on one set. The parameter i is a table row, not
// an index; its name becomes the last part of each case name.
void AddDecfloat34Cases(const DecimalOperands& set,
                        const DecimalImplementation& i) {
  AddFromString(set, i.name, i.from_string);
  AddToString(set, i.name, i.to_string);
  AddUpdate("Decfloat34Add", set, i.name, i.add);
  AddUpdate("Decfloat34Div", set, i.name, i.div);
  AddRecordCompare("Decfloat34Compare", set, i.name, i.compare);
  AddTextAdd(set, i.name, i.text_add);
  AddTextCompare(set, i.name, i.text_compare);
}

// A set's records in Intel's BID encoding, in the store beside it; the set
// itself where Intel's library is not built.
const DecimalOperands& BidRecords(const DecimalOperands& set) {
#if NUMVALE_BENCH_FULL
  DecimalOperands& bid = DecimalStore().emplace_back(set);
  for (Decfloat34& record : bid.a) IntelDpdToBid128(&record, record.bytes);
  for (Decfloat34& record : bid.b) IntelDpdToBid128(&record, record.bytes);
  return bid;
#else
  return set;
#endif
}

const Decimal64Operands& BidRecords(const Decimal64Operands& set) {
#if NUMVALE_BENCH_FULL
  Decimal64Operands& bid = Decimal64Store().emplace_back(set);
  for (Decfloat16& record : bid.a) IntelDpdToBid64(&record, record.bytes);
  for (Decfloat16& record : bid.b) IntelDpdToBid64(&record, record.bytes);
  return bid;
#else
  return set;
#endif
}

// Texts of 1 to 10^6 characters, for each text export: finely from 1 to 200
// characters, where the coefficient reaches 34 digits (35 characters with
// the point), where the reader rounds (36) and past the longest text of a
// 34-digit coefficient with sign, point and exponent (43); then by powers
// of ten, the cost per character of reading alone. Few texts of the
// longest lengths, so that the pool stays within a few MB.
std::deque<std::vector<std::string>>& LongTextStore() {
  // Owns the long texts for the whole run: the cases hold only c_str() pointers, which stay valid
  // as long as the strings here are neither changed nor destroyed.
  static std::deque<std::vector<std::string>> store;
  return store;
}

void AddGrowthCases() {
  const size_t kLengths[] = {1,  2,   4,   8,   10,   16,    24,     32,
                             34, 35,  36,  40,  42,   43,    44,     48,
                             64, 100, 150, 200, 1000, 10000, 100000, 1000000};
  // DecimalAdd's right operand, copied afresh for each call.
  const TextBuffer one = Buffer("1");
  for (size_t length : kLengths) {
    const size_t pool = std::max<size_t>(
        2, std::min<size_t>(kSetSize, (size_t{1} << 22) / length));
    const std::vector<std::string>& texts =
        LongTextStore().emplace_back(LongTexts(length, pool));
    // Each text and, for DecimalCompare, the next one of the cycle.
    std::vector<const char*> cycle;
    for (size_t i = 0; i <= kSetSize; ++i)
      cycle.push_back(texts[i % pool].c_str());
    const std::string operands = "/chars" + std::to_string(length) + "/";
    for (const DecimalImplementation& i : DecimalImplementations()) {
      if (std::strcmp(i.name, "null") == 0 || OnBidRecords(i.name)) continue;
      const auto from_string = i.from_string;
      AddCase(
          "Decfloat34FromString" + operands + i.name,
          [cycle, from_string](size_t k) {
            Decfloat34 record;
            DoNotOptimize(from_string(&record, cycle[k]));
            DoNotOptimize(record);
          },
          true);
      const auto text_add = i.text_add;
      AddCase(
          "DecimalAdd" + operands + i.name,
          [cycle, one, text_add](size_t k) {
            TextBuffer sum = one;
            DoNotOptimize(text_add(cycle[k], sum.bytes));
            DoNotOptimize(sum);
          },
          true);
      const auto text_compare = i.text_compare;
      AddCase(
          "DecimalCompare" + operands + i.name,
          [cycle, text_compare](size_t k) {
            DoNotOptimize(text_compare(cycle[k], cycle[k + 1]));
          },
          true);
    }
  }
}

}  // namespace

void AddDecimalCases() {
  for (const ConversionImplementation& i : ConversionImplementations()) {
    AddZero(i.name, i.zero);
  }
  for (UInt32Set& source : UInt32Sets()) {
    const UInt32Set& set = UInt32Store().emplace_back(std::move(source));
    for (const ConversionImplementation& i : ConversionImplementations()) {
      AddFromUInt32(set, i.name, i.from_uint32);
    }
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
    const DecimalOperands& bid = BidRecords(set);
    for (const DecimalImplementation& i : DecimalImplementations()) {
      AddDecfloat34Cases(OnBidRecords(i.name) ? bid : set, i);
    }
  }
  for (Decimal64Set& source : Decimal64Sets()) {
    Decimal64Operands& set = Decimal64Store().emplace_back();
    set.name = source.name;
    set.a = std::move(source.records);
    set.b = std::move(source.other_records);
    const Decimal64Operands& bid = BidRecords(set);
    for (const Decimal64Implementation& i : Decimal64Implementations()) {
      AddWiden(OnBidRecords(i.name) ? bid : set, i.name, i.widen);
      AddCompare64(OnBidRecords(i.name) ? bid : set, i.name, i.compare);
    }
  }
  AddGrowthCases();
}

}  // namespace numvale::bench
