// Making and printing Decfloat34 records.
#include <algorithm>
#include <array>
#include <cstring>

#include "decimal/context.h"
#include "decimal/dpd.h"
#include "decimal/exact_text.h"
#include "decimal/long_text.h"
#include "decimal/records.h"
#include "decimal/special_text.h"
#include "decimal/text_layout.h"
#include "dpd/codec.h"
#include "wide/digits.h"

using numvale::decimal::Decimal128Context;
using numvale::decimal::ExactText;
using numvale::decimal::ReadExactText;
using numvale::decimal::ShortenLongText;
using numvale::decimal::ShortText;
using numvale::decimal::SpecialText;
using numvale::decimal::StoreDecimal128;
using numvale::dpd::EncodeNine;

// The codec's declet tables; kDeclets below is the printing's.
constexpr const numvale::dpd::DecletTables& kCodec = numvale::dpd::kDeclets;

namespace {

// A declet's three digits as characters, most significant first, and in
// the fourth byte how many of them are significant (0 for 000).
struct DecletChars {
  char chars[4];
};

constexpr DecletChars DecletCharsOf(unsigned declet) {
  const unsigned value = kCodec.value[declet];
  const unsigned high = value / 100, middle = value / 10 % 10, low = value % 10;
  const unsigned significant = high != 0 ? 3 : middle != 0 ? 2 : low != 0;
  return {{static_cast<char>('0' + high), static_cast<char>('0' + middle),
           static_cast<char>('0' + low), static_cast<char>(significant)}};
}

// Each declet's entry, and the same with its significant digits moved to
// the front (000 as one 0), for the first declet printed.
struct DecletTable {
  DecletChars entries[1024];
  DecletChars leading[1024];
};

constexpr DecletTable MakeDecletTable() {
  DecletTable table{};
  for (unsigned declet = 0; declet < 1024; ++declet) {
    const DecletChars entry = DecletCharsOf(declet);
    table.entries[declet] = entry;
    const int significant = entry.chars[3];
    DecletChars& leading = table.leading[declet];
    for (int i = 0; i < significant; ++i) {
      leading.chars[i] = entry.chars[3 - significant + i];
    }
    leading.chars[3] = entry.chars[3];
  }
  table.leading[0].chars[0] = '0';  // the one digit of a zero coefficient
  return table;
}

constexpr DecletTable kDeclets = MakeDecletTable();

// Where the significant digits go: digit j at out + j, or at out + j + 1
// from the full stop's place on.
class DigitWriter {
 public:
  DigitWriter(char* out, int32_t point) : out_(out), point_(point) {}

  // The n digits of entry from digit j on. An entry is copied as four
  // bytes; its fourth lands on a place that a later digit, the full stop
  // or the text's end overwrites.
  void Put(const DecletChars& entry, int32_t n, int32_t j) {
    if (j + n <= point_) {
      PutBefore(entry, j);
    } else if (j >= point_) {
      PutAfter(entry, j);
    } else {  // the full stop falls inside this declet
      for (int32_t i = 0; i < n; ++i, ++j)
        out_[j + (j >= point_)] = entry.chars[i];
    }
  }

  void PutBefore(const DecletChars& entry, int32_t j) {
    std::memcpy(out_ + j, entry.chars, 4);
  }
  void PutAfter(const DecletChars& entry, int32_t j) {
    std::memcpy(out_ + j + 1, entry.chars, 4);
  }

  int32_t point() const { return point_; }

 private:
  char* out_;
  int32_t point_;
};

// Declet k of 11 (most significant first) of the coefficient continuation
// of the host record at bytes, bits 100 - 10k .. 109 - 10k: read in place
// by one 32-bit load, as copying the declets to an array would put the
// array on the stack and, in a hardened build, a stack check into the call.
inline uint32_t DecletAt(const uint8_t* bytes, int32_t k) {
  const int32_t bit = 100 - 10 * k;
  return numvale::decimal::HostWord32(bytes + (bit >> 3)) >> (bit & 7) & 0x3FF;
}

// Writes the text decimal128ToString writes for the host record at bytes,
// byte for byte, into the NUMVALE_DECIMAL_TEXT_SIZE bytes at text, and
// returns its length. That function prints each declet through two tables
// and then moves the digits to open room for a full stop or leading zeros;
// here each declet is one table entry, written once where its digits
// belong.
int32_t WriteScientific(const uint8_t* bytes, char* text) {
  // The record's four 32-bit words, most significant first.
  const uint32_t hi = numvale::decimal::HostWord32(bytes + 12),
                 mh = numvale::decimal::HostWord32(bytes + 8),
                 ml = numvale::decimal::HostWord32(bytes + 4),
                 lo = numvale::decimal::HostWord32(bytes);

  char* out = text;
  if ((hi >> 31) != 0) *out++ = '-';
  const uint32_t combination = (hi >> 26) & 0x1F;
  uint32_t msd;
  int32_t exponent = 0;
  if (combination >= 0x1E) {
    if (combination == 0x1E) {
      std::memcpy(out, "Infinity", 9);
      return static_cast<int32_t>(out + 8 - text);
    }
    if ((hi & 0x02000000) != 0) *out++ = 's';
    std::memcpy(out, "NaN", 4);
    out += 3;
    // The payload is the coefficient continuation alone: decimal128ToString
    // would also test exponent-continuation bits 110 .. 113 and print NaN0
    // when one is set, but a NaN ignores those bits everywhere else.
    if ((hi & 0x3FFF) == 0 && (mh | ml | lo) == 0) {
      return static_cast<int32_t>(out - text);
    }
    msd = 0;
  } else {
    uint32_t exponent_top;
    if (combination >= 0x18) {  // 11xx: the first digit is 8 or 9
      msd = 8 + (combination & 1);
      exponent_top = (combination >> 1) & 3;
    } else {
      msd = combination & 7;
      exponent_top = combination >> 3;
    }
    exponent =
        static_cast<int32_t>((exponent_top << 12) | ((hi >> 14) & 0xFFF)) -
        DECIMAL128_Bias;
  }

  // The first declet printed, and the count of significant digits. Only
  // declet 000 reads as zero, so the declets before the first significant
  // one are the whole 10-bit groups among the leading zero bits of the
  // 110-bit continuation; a zero coefficient prints its last digit.
  int32_t first_declet = 0, count = 34;
  if (msd == 0) {
    const uint32_t top = hi & 0x3FFF;  // bits 109 .. 96
    const int32_t zero_bits = top != 0  ? __builtin_clz(top) - 18
                              : mh != 0 ? 14 + __builtin_clz(mh)
                              : ml != 0 ? 46 + __builtin_clz(ml)
                              : lo != 0 ? 78 + __builtin_clz(lo)
                                        : 109;
    first_declet = zero_bits / 10;
    count = 3 * (10 - first_declet) +
            std::max<int32_t>(
                kDeclets.entries[DecletAt(bytes, first_declet)].chars[3], 1);
  }

  // The layout of decimal128ToString (to-scientific-string).
  const numvale::decimal::TextLayout layout =
      numvale::decimal::ScientificLayout(count, exponent);
  const int32_t before_point = layout.before_point;
  if (exponent != 0 && before_point <= 0) {  // 0.ddd or 0.000ddd
    std::memcpy(out, "0.00000", 8);
    out += 2 - before_point;
  }
  const bool point = exponent != 0 && before_point > 0 && before_point < count;
  DigitWriter digits(out, point ? before_point : count);

  int32_t j = 0;  // the next significant digit
  if (msd != 0) {
    out[0] = static_cast<char>('0' + msd);
    j = 1;
  } else {
    const DecletChars& entry = kDeclets.leading[DecletAt(bytes, first_declet)];
    const int32_t n = count - 3 * (10 - first_declet);
    digits.Put(entry, n, 0);
    j = n;
    ++first_declet;
  }
  // The declets before the full stop, the one it falls in, those after.
  int32_t i = first_declet;
  for (; i < 11 && j + 3 <= digits.point(); ++i, j += 3) {
    digits.PutBefore(kDeclets.entries[DecletAt(bytes, i)], j);
  }
  if (i < 11 && j < digits.point()) {
    digits.Put(kDeclets.entries[DecletAt(bytes, i)], 3, j);
    ++i;
    j += 3;
  }
  for (; i < 11; ++i, j += 3)
    digits.PutAfter(kDeclets.entries[DecletAt(bytes, i)], j);
  if (point) out[before_point] = '.';
  out += count + point;

  if (layout.shown_exponent != 0) {
    out = numvale::decimal::WriteExponent(layout.shown_exponent, out);
  }
  *out = '\0';
  return static_cast<int32_t>(out - text);
}

// Stores the host record (one little-endian 128-bit integer) of sign,
// exponent (-6176 .. 6111), leading digit and the high and low words of the
// eleven canonical declets of the coefficient continuation, declet k of 11
// (most significant first) at bit 100 - 10k. The words go to the result
// directly: a record built on the stack and copied out costs more.
void StoreRecord(Decfloat34* result, bool negative, int32_t exponent,
                 unsigned lead, uint64_t declets_high, uint64_t declets_low) {
  const uint64_t high =
      numvale::dpd::Decimal128High(negative, exponent, lead, declets_high);
  numvale::decimal::StoreHostWord(result->bytes, declets_low);
  numvale::decimal::StoreHostWord(result->bytes + 8, high);
}

// Stores the record decNumberFromString and decimal128FromNumber make of a
// text, and sets their status, when the text reads exactly, rounded to 34
// digits or clamped (see exact_text.h); false for every other text, which
// decNumber reads: those may be rounded subnormal, overflow or be no number
// at all.
bool StoreExactText(Decfloat34* result, const char* text, uint32_t* status) {
  constexpr int64_t kSmallestNormal = -6143;  // the adjusted exponent
  ExactText exact;
  if (!ReadExactText(text, &exact)) return false;
  // A subnormal value that reads exactly is flagged so, and only so.
  *status = exact.count != 0 && exact.adjusted < kSmallestNormal
                ? static_cast<uint32_t>(DEC_Subnormal)
                : exact.status;
  const char* const first = exact.Digits();
  if (exact.count <= 9) {  // three declets from a binary value
    StoreRecord(result, exact.negative, static_cast<int32_t>(exact.exponent), 0,
                0,
                EncodeNine(numvale::wide::NineDigitsValue(first, exact.count)));
    return true;
  }
  unsigned lead;
  uint64_t high, low;
  numvale::decimal::ExactTextDeclets(exact, &lead, &high, &low);
  StoreRecord(result, exact.negative, static_cast<int32_t>(exact.exponent),
              lead, high, low);
  return true;
}

// A decimal64 record's coefficient continuation, its five declets, in the
// two words of a decimal128 record that hold them: declets 0 .. 2 and the
// low two bits of declet 3, then the rest of declet 3 and declet 4.
struct Continuation {
  uint32_t low, high;
};

// How a decimal64 record widens, by its combination field, high being the
// narrow record's more significant word: the wide record's top word is
// (high & top_mask) | ((high >> 4 & exponent_mask) + exponent), and its
// coefficient continuation the narrow one's masked by coefficient_mask,
// with lead at bit 18 of the second word.
struct WideningFields {
  uint32_t top_mask, exponent_mask, exponent, coefficient_mask, lead;
};

// A finite value's coefficient is below 10^16 however its declets are
// formed, and its exponent within decimal128's: it widens exactly, and no
// status is set. Its first digit is the sixteenth from the end, the only
// digit of the wide record's declet 5, of which it is its own declet. Its
// biased exponent, 6176 - 398 more than the narrow one, is 5778 .. 6545:
// the narrow exponent continuation (bits 25 .. 18 of high) adds to the
// wide one (bits 25 .. 14 of the top word) in place, with no carry out of
// it. An infinity has no coefficient and drops the signalling bit; a NaN
// keeps both, with its payload's declets as canonical as a finite value's;
// the exponent continuation of either is ignored.
constexpr std::array<WideningFields, 32> MakeWidening() {
  std::array<WideningFields, 32> table{};
  for (unsigned field = 0; field < 32; ++field) {
    unsigned lead = 0, exponent_top = 0;
    if (numvale::dpd::Combination(uint64_t{field} << 58, &lead,
                                  &exponent_top)) {
      const int32_t exponent = static_cast<int32_t>(exponent_top << 8) - 398;
      table[field] = {
          0x80000000u, 0xFFu << 14,
          static_cast<uint32_t>(
              numvale::dpd::Decimal128High(false, exponent, 0, 0) >> 32),
          ~0u, lead << 18};
    } else {
      const bool nan = field == 0x1F;
      table[field] = {nan ? 0xFE000000u : 0xF8000000u, 0, 0, nan ? ~0u : 0, 0};
    }
  }
  return table;
}

constexpr std::array<WideningFields, 32> kWidening = MakeWidening();

// The in-place addition gives the top word the codec packs, for every
// finite combination field and exponent continuation.
constexpr bool WideningMatchesCodec() {
  for (unsigned field = 0; field < 32; ++field) {
    unsigned lead = 0, exponent_top = 0;
    if (!numvale::dpd::Combination(uint64_t{field} << 58, &lead,
                                   &exponent_top)) {
      continue;
    }
    for (uint32_t continuation = 0; continuation < 256; ++continuation) {
      const uint32_t high = field << 26 | continuation << 18;
      const int32_t exponent =
          static_cast<int32_t>(exponent_top << 8 | continuation) - 398;
      const WideningFields& fields = kWidening[field];
      if (((high >> 4 & fields.exponent_mask) + fields.exponent) !=
          numvale::dpd::Decimal128High(false, exponent, 0, 0) >> 32) {
        return false;
      }
    }
  }
  return true;
}
static_assert(WideningMatchesCodec());

// The same declets each made canonical, as decimal64ToNumber reads them and
// decimal128FromNumber writes them. Out of line: decNumber writes no
// non-canonical declet, so a record that has one is rare.
[[gnu::noinline]] Continuation CanonicalContinuation(Continuation declets) {
  const auto canonical = [](uint32_t bits) -> uint32_t {
    return kCodec.canonical[bits & 0x3FF];
  };
  const uint32_t low = declets.low, high = declets.high;
  const uint32_t third = canonical(high << 2 | low >> 30);
  return {canonical(low) | canonical(low >> 10) << 10 |
              canonical(low >> 20) << 20 | third << 30,
          third >> 2 | canonical(high >> 8) << 8};
}

// decNumber's side of the exports, out of line: inlined, its number and
// context would widen the frame of every call, and in a hardened build
// bring the stack check into it.
__attribute__((noinline)) uint32_t ReadByDecNumber(Decfloat34* result,
                                                   const char* text) {
  decContext context = Decimal128Context();
  decNumber number;
  ShortText room;
  decNumberFromString(&number, ShortenLongText(text, &room), &context);
  decimal128 encoded;
  decimal128FromNumber(&encoded, &number, &context);
  StoreDecimal128(result, encoded);
  return context.status;
}

// A text that does not read exactly: an infinity or NaN, or one for
// decNumber. Out of line, so that the exact reader beside it stays small.
[[gnu::noinline]] uint32_t ReadInexactText(Decfloat34* result,
                                           const char* text) {
  SpecialText special;
  if (numvale::decimal::ReadSpecialText(text, &special)) {
    StoreDecimal128(result, numvale::decimal::SpecialTextRecord(special));
    return 0;
  }
  return ReadByDecNumber(result, text);
}

// The top word of a decimal128 record of a non-negative integer below
// 10^33 with exponent 0: the biased exponent 6176, leading digit 0.
constexpr uint32_t kExponentZeroTop =
    static_cast<uint32_t>(numvale::dpd::Decimal128High(false, 0, 0, 0) >> 32);

}  // namespace

extern "C" {

Decfloat34* NUMVALE_CALL Decfloat34Zero(Decfloat34* result) {
  // +0E+0, decNumberZero's number: the biased exponent 6176 and nothing
  // else. Stored as whole words, so that a host reading the record back
  // by words has each from one store (two 16-bit stores into the top word
  // cannot be forwarded to a 32-bit load).
  numvale::decimal::StoreHostWord(result->bytes, 0);
  numvale::decimal::StoreHostWord(result->bytes + 8,
                                  uint64_t{kExponentZeroTop} << 32);
  return result;
}

int32_t NUMVALE_CALL Decfloat16ToDecfloat34(Decfloat34* result,
                                            const Decfloat16* value) {
  // The records decimal64ToNumber and decimal128FromNumber make, in 32-bit
  // words and without a branch on the kind of value.
  const uint32_t high = numvale::decimal::HostWord32(value->bytes + 4);
  Continuation declets = {numvale::decimal::HostWord32(value->bytes),
                          high & 0x3FFFF};
  // Canonical declets, the common case, are copied as they are.
  if (!numvale::dpd::FiveCanonical(declets.low, declets.high)) {
    declets = CanonicalContinuation(declets);
  }
  const WideningFields& fields = kWidening[high >> 26 & 0x1F];
  const uint32_t top = (high & fields.top_mask) |
                       ((high >> 4 & fields.exponent_mask) + fields.exponent);
  numvale::decimal::StoreHostWords32(
      result->bytes, declets.low & fields.coefficient_mask,
      (declets.high & fields.coefficient_mask) | fields.lead, 0, top);
  return 0;
}

uint32_t NUMVALE_CALL Decfloat34FromString(Decfloat34* result,
                                           const char* text) {
  uint32_t status;
  if (StoreExactText(result, text, &status)) return status;
  return ReadInexactText(result, text);
}

Decfloat34* NUMVALE_CALL Decfloat34FromUInt32(Decfloat34* result,
                                              uint32_t value) {
  // Ten digits at most: nine in declets 0 .. 2, the first (0 .. 4) as
  // declet 3, where a digit below 8 is its own declet, split off in 32
  // bits; below 10^9 the nine alone.
  uint32_t nine = value, billions = 0;
  if (value >= 1000000000) {
    billions = numvale::dpd::Split<1000000000>(value, &nine);
  }
  const uint32_t declets = static_cast<uint32_t>(EncodeNine(nine));
  // Where 64-bit stores are single instructions, two: four 32-bit ones
  // measured slower there.
  if constexpr (UINTPTR_MAX > 0xFFFFFFFFu) {
    numvale::decimal::StoreHostWord(result->bytes,
                                    uint64_t{billions} << 30 | declets);
    numvale::decimal::StoreHostWord(result->bytes + 8,
                                    uint64_t{kExponentZeroTop} << 32);
  } else {
    numvale::decimal::StoreHostWords32(result->bytes, declets | billions << 30,
                                       billions >> 2, 0, kExponentZeroTop);
  }
  return result;
}

int32_t NUMVALE_CALL Decfloat34ToString(const Decfloat34* value, char* text) {
  return WriteScientific(value->bytes, text);
}

}  // extern "C"
