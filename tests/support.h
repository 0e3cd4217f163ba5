// Small helpers shared by the test programs: records to and from text and
// hexadecimal, through the library's own exports where that is natural.
// They name the C records as ::Decfloat34 and so on, so that they mean them
// also where the C++ wrapper's types of the same names are in scope.
#ifndef NUMVALE_TESTS_SUPPORT_H_
#define NUMVALE_TESTS_SUPPORT_H_

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "numvale.h"

namespace numvale::test {

// The random cases per export of the programs that draw them as they run
// (the tests against decNumber's calls, the randomized integer and long-text
// tests): NUMVALE_ORACLE_CASES from the environment when it is set, a count
// such as 100000000 or 1e8, else `fallback`. scripts/differential's long
// mode sets it to its --cases.
inline long RandomCases(long fallback) {
  const char* cases = std::getenv("NUMVALE_ORACLE_CASES");
  return cases != nullptr && *cases != '\0'
             ? static_cast<long>(std::strtod(cases, nullptr))
             : fallback;
}

// The value of a hexadecimal digit, or -1.
inline int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Bytes 0 .. n-1 as two-digit hexadecimal numbers separated by spaces,
// the way record examples are written: "01 00 ... 08 22".
template <typename Record>
std::string Hex(const Record& record) {
  std::string out;
  char byte[4];
  for (size_t i = 0; i < sizeof record.bytes; ++i) {
    std::snprintf(byte, sizeof byte, i ? " %02X" : "%02X", record.bytes[i]);
    out += byte;
  }
  return out;
}

// The inverse of Hex; spaces are optional, missing bytes are zero.
template <typename Record>
Record FromHex(const char* hex) {
  Record record{};
  size_t i = 0;
  for (const char* p = hex; p[0] && p[1] && i < sizeof record.bytes;) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    record.bytes[i++] =
        static_cast<uint8_t>(16 * HexDigit(p[0]) + HexDigit(p[1]));
    p += 2;
  }
  return record;
}

// Copies a record between decNumber's types, which hold it in the host's
// byte order, and the library's, which hold it little-endian: the same bytes
// on a little-endian host, reversed on a big-endian one.
template <typename To, typename From>
void CopyAcrossByteOrder(To* to, const From& from) {
  static_assert(sizeof to->bytes == sizeof from.bytes, "records of one size");
  constexpr size_t n = sizeof from.bytes;
  constexpr bool big_endian = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;
  for (size_t i = 0; i < n; ++i) {
    to->bytes[i] = from.bytes[big_endian ? n - 1 - i : i];
  }
}

// The record as one little-endian integer in hexadecimal, most significant
// digit first: the form of the differential cases and of the host
// program's raw arguments. 1 is 22080000000000000000000000000001.
template <typename Record>
std::string Image(const Record& record) {
  std::string image;
  char byte[3];
  for (size_t i = sizeof record.bytes; i-- > 0;) {
    std::snprintf(byte, sizeof byte, "%02X", record.bytes[i]);
    image += byte;
  }
  return image;
}

// The inverse of Image: false unless `image` is exactly twice as many
// hexadecimal digits as the record has bytes.
template <typename Record>
bool FromImage(const std::string& image, Record* record) {
  constexpr size_t kSize = sizeof record->bytes;
  if (image.size() != 2 * kSize) return false;
  for (size_t i = 0; i < kSize; ++i) {
    const int high = HexDigit(image[2 * i]);
    const int low = HexDigit(image[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    record->bytes[kSize - 1 - i] = static_cast<uint8_t>(high * 16 + low);
  }
  return true;
}

// A 16-byte record from its 128-bit little-endian image, high half first,
// laid out byte by byte so that the layout is not the library's own code.
template <typename Record>
Record FromHalves(uint64_t high, uint64_t low) {
  static_assert(sizeof(Record::bytes) == 16);
  Record record;
  for (int i = 0; i < 8; ++i) {
    record.bytes[i] = static_cast<uint8_t>(low >> (8 * i));
    record.bytes[8 + i] = static_cast<uint8_t>(high >> (8 * i));
  }
  return record;
}

// A record from its 128- or 64-bit integer image, high half first.
inline ::Decfloat34 Decfloat34Bits(uint64_t high, uint64_t low) {
  return FromHalves<::Decfloat34>(high, low);
}

inline ::Decfloat16 Decfloat16Bits(uint64_t bits) {
  ::Decfloat16 record;
  for (int i = 0; i < 8; ++i) {
    record.bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
  }
  return record;
}

inline ::Decfloat34 Dec(const char* text) {
  ::Decfloat34 record;
  Decfloat34FromString(&record, text);
  return record;
}

inline std::string ToText(const ::Decfloat34& record) {
  char text[NUMVALE_DECIMAL_TEXT_SIZE];
  Decfloat34ToString(&record, text);
  return text;
}

// The record Int128FromString reads from text, whatever it returns.
inline ::Int128 Int(const char* text) {
  ::Int128 record;
  Int128FromString(&record, text);
  return record;
}

inline std::string ToText(const ::Int128& record) {
  char text[NUMVALE_INT128_TEXT_MAX];
  const int32_t length = Int128ToString(&record, text);
  return std::string(text, static_cast<size_t>(length));
}

// What add(left, buffer) leaves in a buffer that holds the right text,
// however long, and then any sum: DecimalAdd's way, for the export and for
// decNumber's calls alike.
template <typename TextAdd>
std::string SumInBuffer(TextAdd add, const std::string& left,
                        const std::string& right) {
  std::vector<char> buffer(
      std::max<size_t>(NUMVALE_DECIMAL_TEXT_SIZE, right.size() + 1));
  std::memcpy(buffer.data(), right.c_str(), right.size() + 1);
  add(left.c_str(), buffer.data());
  return buffer.data();
}

template <typename Record>
bool SameBytes(const Record& a, const Record& b) {
  return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0;
}

}  // namespace numvale::test

#endif  // NUMVALE_TESTS_SUPPORT_H_
