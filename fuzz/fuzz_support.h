// What the fuzz targets check the library against: the shape of the texts
// it prints and reads, the decimal formats decoded field by field straight
// from their bit layout, and a check that stops the run on the first fault
// so that libFuzzer keeps the input.
#ifndef NUMVALE_FUZZ_FUZZ_SUPPORT_H_
#define NUMVALE_FUZZ_FUZZ_SUPPORT_H_

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "numvale.h"

namespace numvale::fuzz {

[[noreturn]] inline void Fail(const char* condition, const char* file,
                              int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
  std::abort();
}

#define NUMVALE_FUZZ_CHECK(condition) \
  ((condition) ? void() : ::numvale::fuzz::Fail(#condition, __FILE__, __LINE__))

// Every bit Decfloat34FromString may return.
constexpr uint32_t kStatusBits = 0x00003EFF;

// Digits of a NaN payload a decimal128 record holds.
constexpr size_t kPayloadDigits = 33;

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline bool AllDigits(const std::string& s) {
  for (char c : s) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

inline bool EqualsIgnoringCase(const std::string& s, const char* word) {
  if (s.size() != std::strlen(word)) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != word[i]) {
      return false;
    }
  }
  return true;
}

// The text the library reads as a number rather than a syntax error: an
// optional sign, then digits with at most one '.' and an optional exponent
// ('e' or 'E', an optional sign, digits), or Inf / Infinity, or NaN / sNaN
// with a payload of at most 33 significant digits, in any case.
inline bool IsReadableText(const std::string& text) {
  std::string s = text;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.erase(0, 1);
  if (EqualsIgnoringCase(s, "inf") || EqualsIgnoringCase(s, "infinity")) {
    return true;
  }
  std::string nan = s;
  if (!nan.empty() && (nan[0] == 's' || nan[0] == 'S')) nan.erase(0, 1);
  if (nan.size() >= 3 && EqualsIgnoringCase(nan.substr(0, 3), "nan")) {
    std::string payload = nan.substr(3);
    if (!AllDigits(payload)) return false;
    payload.erase(0, payload.find_first_not_of('0'));
    return payload.size() <= kPayloadDigits;
  }
  const size_t e = s.find_first_of("eE");
  const std::string mantissa = s.substr(0, e);
  const size_t dot = mantissa.find('.');
  std::string digits = mantissa;
  if (dot != std::string::npos) digits.erase(dot, 1);
  if (digits.empty() || !AllDigits(digits)) return false;
  if (e == std::string::npos) return true;
  std::string exponent = s.substr(e + 1);
  if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
    exponent.erase(0, 1);
  }
  return !exponent.empty() && AllDigits(exponent);
}

// Digits without a superfluous leading zero.
inline bool IsPlainInteger(const std::string& s) {
  return !s.empty() && AllDigits(s) && (s.size() == 1 || s[0] != '0');
}

enum class Form { kScientific, kEngineering };

// The text the library prints: '-' for a negative value, then Infinity,
// NaN or sNaN with a payload without leading zeros, or a coefficient with
// an optional '.' and an exponent "E+n" / "E-n". A scientific exponent
// follows one digit, an engineering one follows one to three digits and is
// a multiple of 3.
inline bool IsPrintedText(const std::string& text, Form form) {
  std::string s = text;
  if (!s.empty() && s[0] == '-') s.erase(0, 1);
  if (s == "Infinity") return true;
  for (const char* nan : {"NaN", "sNaN"}) {
    const size_t n = std::strlen(nan);
    if (s.compare(0, n, nan) == 0) {
      const std::string payload = s.substr(n);
      return payload.empty() || (IsPlainInteger(payload) && payload != "0");
    }
  }
  const size_t e = s.find('E');
  const std::string mantissa = s.substr(0, e);
  const size_t dot = mantissa.find('.');
  const std::string whole = mantissa.substr(0, dot);
  if (!IsPlainInteger(whole)) return false;
  if (dot != std::string::npos) {
    const std::string fraction = mantissa.substr(dot + 1);
    if (fraction.empty() || !AllDigits(fraction)) return false;
  }
  if (e == std::string::npos) return true;
  const std::string exponent = s.substr(e + 1);
  if (exponent.size() < 2 || (exponent[0] != '+' && exponent[0] != '-') ||
      !IsPlainInteger(exponent.substr(1)) || exponent.substr(1) == "0") {
    return false;
  }
  if (form == Form::kScientific) return whole.size() == 1;
  return whole.size() <= 3 && std::atoi(exponent.c_str()) % 3 == 0;
}

// Calls print(buffer) on a buffer of exactly `size` bytes filled with a
// non-NUL pattern, so that AddressSanitizer sees any write past it, and
// returns what was printed; checks that a NUL ends it inside the buffer.
template <typename Print>
std::string PrintInto(size_t size, Print print) {
  char* buffer = static_cast<char*>(std::malloc(size));
  std::memset(buffer, '#', size);
  print(buffer);
  const void* end = std::memchr(buffer, '\0', size);
  NUMVALE_FUZZ_CHECK(end != nullptr);
  std::string text(buffer);
  std::free(buffer);
  return text;
}

// Digits of a densely packed declet (its ten low bits), as IEEE 754-2008
// decodes them: all 1024 bit patterns, the 24 non-canonical ones included.
inline std::string DecodeDeclet(unsigned declet) {
  const unsigned p = declet >> 9 & 1, q = declet >> 8 & 1, r = declet >> 7 & 1;
  const unsigned s = declet >> 6 & 1, t = declet >> 5 & 1, u = declet >> 4 & 1;
  const unsigned v = declet >> 3 & 1, w = declet >> 2 & 1, x = declet >> 1 & 1;
  const unsigned y = declet & 1;
  const unsigned pqr = p << 2 | q << 1 | r, stu = s << 2 | t << 1 | u;
  const unsigned wxy = w << 2 | x << 1 | y;
  unsigned d2, d1, d0;
  if (!v) {
    d2 = pqr, d1 = stu, d0 = wxy;
  } else if (!w && !x) {
    d2 = pqr, d1 = stu, d0 = 8 + y;
  } else if (!w && x) {
    d2 = pqr, d1 = 8 + u, d0 = s << 2 | t << 1 | y;
  } else if (w && !x) {
    d2 = 8 + r, d1 = stu, d0 = p << 2 | q << 1 | y;
  } else if (!s && !t) {
    d2 = 8 + r, d1 = 8 + u, d0 = p << 2 | q << 1 | y;
  } else if (!s && t) {
    d2 = 8 + r, d1 = p << 2 | q << 1 | u, d0 = 8 + y;
  } else if (s && !t) {
    d2 = pqr, d1 = 8 + u, d0 = 8 + y;
  } else {
    d2 = 8 + r, d1 = 8 + u, d0 = 8 + y;
  }
  return {static_cast<char>('0' + d2), static_cast<char>('0' + d1),
          static_cast<char>('0' + d0)};
}

// Bit `i` of a little-endian record.
template <typename Record>
unsigned Bit(const Record& record, unsigned i) {
  return record.bytes[i / 8] >> (i % 8) & 1u;
}

template <typename Record>
unsigned Bits(const Record& record, unsigned low, unsigned count) {
  unsigned value = 0;
  for (unsigned i = count; i-- > 0;) value = value << 1 | Bit(record, low + i);
  return value;
}

// The value of a decimal64 or decimal128 record as text that states it
// exactly ("-123E-5", "sNaN77", "Inf"), decoded from the format's fields:
// sign, five-bit combination field, exponent continuation, declets.
template <typename Record>
std::string DecodedText(const Record& record) {
  constexpr bool kWide = sizeof record.bytes == 16;
  constexpr unsigned kWidth = kWide ? 128 : 64;
  constexpr unsigned kContinuation = kWide ? 12 : 8;
  constexpr unsigned kDeclets = kWide ? 11 : 5;
  constexpr int kBias = kWide ? 6176 : 398;
  const unsigned combination = Bits(record, kWidth - 6, 5);
  std::string text = Bit(record, kWidth - 1) ? "-" : "";
  std::string declets;
  for (unsigned i = kDeclets; i-- > 0;) {
    declets += DecodeDeclet(Bits(record, 10 * i, 10));
  }
  if ((combination >> 1) == 0xF) {  // 1111x: NaN, 11110: infinity
    if (!(combination & 1)) return text + "Inf";
    const bool signalling = Bit(record, kWidth - 7);
    return text + (signalling ? "sNaN" : "NaN") + declets;
  }
  unsigned exponent_high, leading_digit;
  if ((combination >> 3) != 3) {
    exponent_high = combination >> 3, leading_digit = combination & 7;
  } else {
    exponent_high = combination >> 1 & 3, leading_digit = 8 + (combination & 1);
  }
  const int exponent =
      static_cast<int>(exponent_high << kContinuation |
                       Bits(record, kWidth - 6 - kContinuation, kContinuation));
  return text + static_cast<char>('0' + leading_digit) + declets + "E" +
         std::to_string(exponent - kBias);
}

// The index-th record of the fuzzer's input, bytes past its end zero.
template <typename Record>
Record RecordAt(const uint8_t* data, size_t size, size_t index) {
  Record record{};
  const size_t offset = index * sizeof record.bytes;
  if (size > offset) {
    std::memcpy(record.bytes, data + offset,
                std::min(size - offset, sizeof record.bytes));
  }
  return record;
}

// Records alike byte for byte.
template <typename Record>
bool Same(const Record& a, const Record& b) {
  return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0;
}

// Reads text that must convert exactly (at most Subnormal is raised).
inline Decfloat34 ReadExactly(const std::string& text) {
  Decfloat34 record;
  const uint32_t status = Decfloat34FromString(&record, text.c_str());
  NUMVALE_FUZZ_CHECK((status & ~NUMVALE_SUBNORMAL) == 0);
  return record;
}

// Reads printed text whose digits all fit: at most trailing zeros are
// dropped (Rounded, no Inexact).
inline Decfloat34 ReadWithoutLoss(const std::string& text) {
  Decfloat34 record;
  const uint32_t status = Decfloat34FromString(&record, text.c_str());
  NUMVALE_FUZZ_CHECK((status & (NUMVALE_CONVERSION_SYNTAX | NUMVALE_INEXACT)) ==
                     0);
  return record;
}

inline bool IsNaN(const Decfloat34& r) { return (r.bytes[15] & 0x7C) == 0x7C; }

// Prints a record, checking the length it returns and the shape of the
// text.
inline std::string Print(const Decfloat34& record) {
  int32_t length = 0;
  const std::string text = PrintInto(NUMVALE_DECIMAL_TEXT_SIZE, [&](char* out) {
    length = Decfloat34ToString(&record, out);
  });
  NUMVALE_FUZZ_CHECK(length >= 1 && length <= NUMVALE_DECIMAL_TEXT_SIZE - 1);
  NUMVALE_FUZZ_CHECK(static_cast<size_t>(length) == text.size());
  NUMVALE_FUZZ_CHECK(IsPrintedText(text, Form::kScientific));
  return text;
}

// Records of the same value and sign, whatever their exponents; NaNs of the
// same kind and payload.
inline bool SameValue(const Decfloat34& a, const Decfloat34& b) {
  if (IsNaN(a) || IsNaN(b)) return Print(a) == Print(b);
  return (a.bytes[15] & 0x80) == (b.bytes[15] & 0x80) &&
         Decfloat34Compare(&a, &b) == 0;
}

// A record as the library writes it: printing it and reading the text back
// gives the same bytes.
inline void CheckCanonical(const Decfloat34& record) {
  NUMVALE_FUZZ_CHECK(Same(ReadExactly(Print(record)), record));
}

}  // namespace numvale::fuzz

#endif  // NUMVALE_FUZZ_FUZZ_SUPPORT_H_
