// Texts of infinities and NaNs, read as decNumberFromString reads them under
// the decimal128 context, and what the text exports make of them.
//
// Such a text is an optional sign, then "Inf" or "Infinity", or "NaN" or
// "sNaN" and an optional payload of digits, in either case of letters; the
// payload's leading zeros do not count, and one of more than 33 digits
// breaks the syntax (decNumber's choice for a clamped context).
#ifndef NUMVALE_DECIMAL_SPECIAL_TEXT_H_
#define NUMVALE_DECIMAL_SPECIAL_TEXT_H_

#include <cstdint>
#include <cstring>

#include "decimal/dpd.h"
#include "decimal/exact_text.h"

namespace numvale::decimal {

struct SpecialText {
  bool negative;
  char kind;      // 'I' infinity, 'N' quiet NaN, 'S' signalling NaN
  int32_t count;  // payload digits, from the first nonzero one
  char payload[33];
};

namespace special_text_internal {

inline char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The text at c is `word` (lower case) and nothing more, in either case.
inline bool IsWord(const char* c, const char* word) {
  for (; *word != '\0'; ++c, ++word) {
    if (Lower(*c) != *word) return false;
  }
  return *c == '\0';
}

}  // namespace special_text_internal

// Reads text into *out when decNumberFromString reads it as an infinity or
// a NaN; false for every other text.
inline bool ReadSpecialText(const char* text, SpecialText* out) {
  using namespace special_text_internal;
  const char* c = text;
  out->negative = *c == '-';
  if (*c == '+' || *c == '-') ++c;
  out->count = 0;
  if (IsWord(c, "inf") || IsWord(c, "infinity")) {
    out->kind = 'I';
    return true;
  }
  out->kind = 'N';
  if (Lower(*c) == 's') {
    out->kind = 'S';
    ++c;
  }
  if (Lower(c[0]) != 'n' || Lower(c[1]) != 'a' || Lower(c[2]) != 'n') {
    return false;
  }
  for (c += 3; *c == '0'; ++c) {
  }
  for (; wide::IsDigit(*c); ++c) {
    if (out->count == 33) return false;
    out->payload[out->count++] = *c;
  }
  return *c == '\0';
}

// The record decNumberFromString and decimal128FromNumber make of it.
inline decimal128 SpecialTextRecord(const SpecialText& text) {
  uint64_t high = (text.negative ? uint64_t{1} << 63 : 0) |
                  (text.kind == 'I'   ? uint64_t{0x78}
                   : text.kind == 'N' ? uint64_t{0x7C}
                                      : uint64_t{0x7E})
                      << 56;
  uint64_t low = 0;
  if (text.count != 0) {
    // The payload's declets: those of a coefficient of the same digits.
    char digits[33];
    std::memset(digits, '0', sizeof digits);
    std::memcpy(digits + 33 - text.count, text.payload,
                static_cast<size_t>(text.count));
    uint64_t declets_high;
    DecletsOfDigits(digits, &declets_high, &low);
    high |= declets_high;
  }
  decimal128 record;
  StoreRecordWord(record.bytes + kHighHalf, high);
  StoreRecordWord(record.bytes + kLowHalf, low);
  return record;
}

// decNumberCompare of two texts, converted to -1, 0 or 1, where one is a
// NaN (0), or an infinity and the other an infinity or a text that reads
// exactly; false for any other pair. Kept out of line: inlined beside the
// exact path, it slows that down.
[[gnu::noinline, gnu::cold]] inline bool CompareSpecialTexts(const char* left,
                                                             const char* right,
                                                             int32_t* order) {
  SpecialText a, b;
  ExactText finite;
  const bool a_special = ReadSpecialText(left, &a);
  if (a_special && a.kind != 'I') {  // whatever the other text is
    *order = 0;
    return true;
  }
  const bool b_special = ReadSpecialText(right, &b);
  if (b_special && b.kind != 'I') {
    *order = 0;
    return true;
  }
  if (a_special && b_special) {
    *order = a.negative == b.negative ? 0 : a.negative ? -1 : 1;
  } else if (a_special) {
    if (!ReadExactText(right, &finite)) return false;
    *order = a.negative ? -1 : 1;
  } else if (b_special) {
    if (!ReadExactText(left, &finite)) return false;
    *order = b.negative ? 1 : -1;
  } else {
    return false;
  }
  return true;
}

// decNumberAdd of two texts written as WriteEngineering writes the sum into
// out (which may be right: both are read first), where one is an infinity
// or a NaN and the other is one too or reads exactly (left_exact,
// right_exact: as ReadExactText found); false for any other pair.
[[gnu::noinline, gnu::cold]] inline bool AddSpecialTexts(const char* left,
                                                         bool left_exact,
                                                         const char* right,
                                                         bool right_exact,
                                                         char* out) {
  SpecialText a, b;
  const bool a_special = !left_exact && ReadSpecialText(left, &a),
             b_special = !right_exact && ReadSpecialText(right, &b);
  if ((!a_special && !b_special) || (!a_special && !left_exact) ||
      (!b_special && !right_exact)) {
    return false;
  }
  const bool a_nan = a_special && a.kind != 'I',
             b_nan = b_special && b.kind != 'I';
  const SpecialText* result;
  if (a_nan || b_nan) {  // decNaNs' choice, made quiet
    result = (a_nan && a.kind == 'S') || (!(b_nan && b.kind == 'S') && a_nan)
                 ? &a
                 : &b;
  } else if (a_special && b_special && a.negative != b.negative) {
    std::memcpy(out, "NaN", sizeof "NaN");  // Infinity - Infinity
    return true;
  } else {
    result = a_special ? &a : &b;
  }
  char* c = out;
  if (result->negative) *c++ = '-';
  if (result->kind == 'I') {
    std::memcpy(c, "Infinity", sizeof "Infinity");
    return true;
  }
  std::memcpy(c, "NaN", 3);
  c += 3;
  std::memcpy(c, result->payload, static_cast<size_t>(result->count));
  c[result->count] = '\0';
  return true;
}

}  // namespace numvale::decimal

#endif  // NUMVALE_DECIMAL_SPECIAL_TEXT_H_
