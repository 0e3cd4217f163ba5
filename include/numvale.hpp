// numvale.hpp -- an optional, header-only C++17 wrapper over numvale.h.
//
// Value types that hold the C records by value and call the C exports
// inline, for programs that link the library (libnumvale.so, or Numvale.dll
// through its import library):
//
//   numvale::Decfloat34  decimal128: text, unsigned and signed integers,
//                        widening, +, /, IEEE comparisons
//   numvale::Decimal64   decimal64, read only: comparisons, widening
//   numvale::Int128      signed 128-bit integer: text, wrapping +, /, %,
//                        checked forms, total order
//   numvale::Status      the status word of Decfloat34::from_string
//
// Nothing here computes on its own beyond reading the sign and combination
// bits of a decimal record (the C API has no call for it), laying out the
// bytes of an Int128 from a built-in integer, and writing the digits of a
// negative or 64-bit integer for Decfloat34FromString. Nothing takes heap
// memory but the std::string that the to_string() functions return, nothing
// throws, and nothing keeps state: every function is inline, so the header
// may be included in any number of translation units, and it builds with
// -fno-exceptions. Under C++20 each type also has operator<=>.
//
// Inside namespace numvale the names Decfloat34, Decimal64 and Int128 are
// the wrapper types; the C records are ::Decfloat34, ::Decimal64, ::Int128.
//
// Example:
//   auto [a, status] = numvale::Decfloat34::from_string("2.50");
//   a += numvale::Decfloat34(1u) / numvale::Decfloat34(2u);
//   a.to_string();                           // "3.00"
//   numvale::Decfloat34 nan = numvale::Decfloat34::from_string("NaN").value;
//   nan == nan;                              // false: NaN is unordered
//   numvale::compare(nan, a);                // Ordering::unordered
#ifndef NUMVALE_HPP_
#define NUMVALE_HPP_

#include <stddef.h>
#include <stdint.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <type_traits>

#include "numvale.h"

#if __cplusplus > 201703L && __has_include(<compare>)
#include <compare>
#endif
#if defined(__cpp_lib_three_way_comparison)
#define NUMVALE_HPP_THREE_WAY 1
#endif

namespace numvale {

// The result of compare(). A NaN is unordered with every value, itself
// included.
enum class Ordering { less, equal, greater, unordered };

// ---- Status -----------------------------------------------------------------

// The 32-bit status word that Decfloat34FromString returns: decNumber's
// extended condition flags, empty when the text was read exactly as written.
//
// Example:
//   Status s = Decfloat34::from_string("1E+6145").status;
//   s.bits();                        // 0xA20
//   s.has(Status::overflow);         // true
//   s.to_string();                   // "Inexact|Overflow|Rounded"
class Status {
 public:
  constexpr Status() noexcept = default;
  constexpr explicit Status(uint32_t word) noexcept : bits_(word) {}

  // One constant for each NUMVALE_* bit.
  static const Status conversion_syntax;
  static const Status division_by_zero;
  static const Status division_impossible;
  static const Status division_undefined;
  static const Status insufficient_storage;
  static const Status inexact;
  static const Status invalid_context;
  static const Status invalid_operation;
  static const Status overflow;
  static const Status clamped;
  static const Status rounded;
  static const Status subnormal;
  static const Status underflow;

  constexpr uint32_t bits() const noexcept { return bits_; }
  // True when no flag is set. The value read is the text's own unless
  // Inexact is set: Clamped (1E+6144) or Subnormal (1E-6176) alone keep it.
  constexpr bool empty() const noexcept { return bits_ == 0; }
  // True when every flag of `flags` is set (so always for an empty one).
  constexpr bool has(Status flags) const noexcept {
    return (bits_ & flags.bits_) == flags.bits_;
  }

  // Calls visit(const char* name) for each named flag that is set, lowest
  // bit first, with decNumber's names: "Conversion_syntax", "Inexact", ...
  template <typename Visitor>
  void for_each_name(Visitor&& visit) const {
    for (const Named& flag : kNamed) {
      if (bits_ & flag.bit) visit(flag.name);
    }
  }

  // The names joined by '|', e.g. "Inexact|Overflow|Rounded"; "" when
  // empty. Bits without a name (the library sets none) come last, in
  // hexadecimal: Status(0x120) gives "Inexact|0x100".
  std::string to_string() const {
    std::string text;
    uint32_t named = 0;
    for (const Named& flag : kNamed) {
      named |= flag.bit;
      if (bits_ & flag.bit) {
        if (!text.empty()) text += '|';
        text += flag.name;
      }
    }
    if (const uint32_t rest = bits_ & ~named) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "0x%X", static_cast<unsigned>(rest));
      if (!text.empty()) text += '|';
      text += hex;
    }
    return text;
  }

  friend constexpr Status operator|(Status a, Status b) noexcept {
    return Status(a.bits_ | b.bits_);
  }
  friend constexpr Status operator&(Status a, Status b) noexcept {
    return Status(a.bits_ & b.bits_);
  }
  constexpr Status& operator|=(Status other) noexcept {
    bits_ |= other.bits_;
    return *this;
  }
  constexpr Status& operator&=(Status other) noexcept {
    bits_ &= other.bits_;
    return *this;
  }
  friend constexpr bool operator==(Status a, Status b) noexcept {
    return a.bits_ == b.bits_;
  }
  friend constexpr bool operator!=(Status a, Status b) noexcept {
    return a.bits_ != b.bits_;
  }

 private:
  struct Named {
    uint32_t bit;
    const char* name;
  };
  static constexpr Named kNamed[] = {
      {NUMVALE_CONVERSION_SYNTAX, "Conversion_syntax"},
      {NUMVALE_DIVISION_BY_ZERO, "Division_by_zero"},
      {NUMVALE_DIVISION_IMPOSSIBLE, "Division_impossible"},
      {NUMVALE_DIVISION_UNDEFINED, "Division_undefined"},
      {NUMVALE_INSUFFICIENT_STORAGE, "Insufficient_storage"},
      {NUMVALE_INEXACT, "Inexact"},
      {NUMVALE_INVALID_CONTEXT, "Invalid_context"},
      {NUMVALE_INVALID_OPERATION, "Invalid_operation"},
      {NUMVALE_OVERFLOW, "Overflow"},
      {NUMVALE_CLAMPED, "Clamped"},
      {NUMVALE_ROUNDED, "Rounded"},
      {NUMVALE_SUBNORMAL, "Subnormal"},
      {NUMVALE_UNDERFLOW, "Underflow"},
  };

  uint32_t bits_ = 0;
};

inline constexpr Status Status::conversion_syntax{NUMVALE_CONVERSION_SYNTAX};
inline constexpr Status Status::division_by_zero{NUMVALE_DIVISION_BY_ZERO};
inline constexpr Status Status::division_impossible{
    NUMVALE_DIVISION_IMPOSSIBLE};
inline constexpr Status Status::division_undefined{NUMVALE_DIVISION_UNDEFINED};
inline constexpr Status Status::insufficient_storage{
    NUMVALE_INSUFFICIENT_STORAGE};
inline constexpr Status Status::inexact{NUMVALE_INEXACT};
inline constexpr Status Status::invalid_context{NUMVALE_INVALID_CONTEXT};
inline constexpr Status Status::invalid_operation{NUMVALE_INVALID_OPERATION};
inline constexpr Status Status::overflow{NUMVALE_OVERFLOW};
inline constexpr Status Status::clamped{NUMVALE_CLAMPED};
inline constexpr Status Status::rounded{NUMVALE_ROUNDED};
inline constexpr Status Status::subnormal{NUMVALE_SUBNORMAL};
inline constexpr Status Status::underflow{NUMVALE_UNDERFLOW};

// ---- Decimal records: the bits read here ------------------------------------

namespace detail {

// The top byte of a decimal128 or decimal64 record (byte 15 or byte 7)
// holds the sign in bit 7 and the 5-bit combination field in bits 6-2;
// bit 1 starts the exponent continuation. Combination 11111 is a NaN, whose
// bit 1 set makes it signalling; 11110 is an infinity, whatever the other
// bits hold.
constexpr uint8_t kSignBit = 0x80;
constexpr uint8_t kCombinationMask = 0x7C;
constexpr uint8_t kNaNCombination = 0x7C;
constexpr uint8_t kInfinityCombination = 0x78;
constexpr uint8_t kSignallingBit = 0x02;

constexpr bool IsNaN(uint8_t top) {
  return (top & kCombinationMask) == kNaNCombination;
}
constexpr bool IsSignallingNaN(uint8_t top) {
  return IsNaN(top) && (top & kSignallingBit) != 0;
}
constexpr bool IsInfinite(uint8_t top) {
  return (top & kCombinationMask) == kInfinityCombination;
}

// A C comparison result (-1, 0, 1), unless a NaN took part.
inline Ordering OrderingOf(int32_t order, bool either_nan) noexcept {
  if (either_nan) return Ordering::unordered;
  return order < 0   ? Ordering::less
         : order > 0 ? Ordering::greater
                     : Ordering::equal;
}

#if defined(NUMVALE_HPP_THREE_WAY)
inline std::partial_ordering PartialOrderingOf(Ordering order) noexcept {
  switch (order) {
    case Ordering::less:
      return std::partial_ordering::less;
    case Ordering::equal:
      return std::partial_ordering::equivalent;
    case Ordering::greater:
      return std::partial_ordering::greater;
    case Ordering::unordered:
      break;
  }
  return std::partial_ordering::unordered;
}
#endif

}  // namespace detail

// The six comparison operators of a type with compare(), IEEE style: each
// holds only for its orderings, so every one but != is false when a NaN
// takes part, and != is true then.
#define NUMVALE_HPP_COMPARISONS(Type)                              \
  friend bool operator==(const Type& a, const Type& b) noexcept {  \
    return compare(a, b) == Ordering::equal;                       \
  }                                                                \
  friend bool operator!=(const Type& a, const Type& b) noexcept {  \
    return compare(a, b) != Ordering::equal;                       \
  }                                                                \
  friend bool operator<(const Type& a, const Type& b) noexcept {   \
    return compare(a, b) == Ordering::less;                        \
  }                                                                \
  friend bool operator<=(const Type& a, const Type& b) noexcept {  \
    const Ordering order = compare(a, b);                          \
    return order == Ordering::less || order == Ordering::equal;    \
  }                                                                \
  friend bool operator>(const Type& a, const Type& b) noexcept {   \
    return compare(a, b) == Ordering::greater;                     \
  }                                                                \
  friend bool operator>=(const Type& a, const Type& b) noexcept {  \
    const Ordering order = compare(a, b);                          \
    return order == Ordering::greater || order == Ordering::equal; \
  }

class Decimal64;
class Decfloat34;
class Int128;
Ordering compare(const Decimal64& a, const Decimal64& b) noexcept;
Ordering compare(const Decfloat34& a, const Decfloat34& b) noexcept;
Ordering compare(const Int128& a, const Int128& b) noexcept;

// ---- Decimal64 --------------------------------------------------------------

// A decimal64 value (IEEE 754-2008, DPD). The library only reads this
// format: a Decimal64 is compared, or widened to a Decfloat34 exactly.
//
// Example:
//   Decimal64 one = Decimal64::from_bits(0x2238000000000001);
//   Decfloat34(one).to_string();     // "1"
class Decimal64 {
 public:
  // +0 with exponent 0 (bits 0x2238000000000000).
  constexpr Decimal64() noexcept : record_{{0, 0, 0, 0, 0, 0, 0x38, 0x22}} {}

  // The record as it is, every bit kept (non-canonical ones too).
  static constexpr Decimal64 from_raw(const ::Decimal64& record) noexcept {
    return Decimal64(record);
  }
  // The record whose little-endian 64-bit image is `image`: byte 0 is its
  // least significant byte. from_bits(0x2238000000000001) is 1.
  static constexpr Decimal64 from_bits(uint64_t image) noexcept {
    ::Decimal64 record{};
    for (size_t i = 0; i < sizeof record.bytes; ++i) {
      record.bytes[i] = static_cast<uint8_t>(image >> (8 * i));
    }
    return Decimal64(record);
  }

  constexpr const ::Decimal64& raw() const noexcept { return record_; }
  constexpr ::Decimal64& raw() noexcept { return record_; }
  // The little-endian 64-bit image of the record.
  constexpr uint64_t bits() const noexcept {
    uint64_t image = 0;
    for (size_t i = sizeof record_.bytes; i-- > 0;) {
      image = (image << 8) | record_.bytes[i];
    }
    return image;
  }

  constexpr bool is_nan() const noexcept { return detail::IsNaN(top()); }
  constexpr bool is_signalling_nan() const noexcept {
    return detail::IsSignallingNaN(top());
  }
  constexpr bool is_infinite() const noexcept {
    return detail::IsInfinite(top());
  }
  constexpr bool is_finite() const noexcept {
    return !is_nan() && !is_infinite();
  }
  // The sign bit, for zeros, infinities and NaNs too.
  constexpr bool is_signed() const noexcept {
    return (top() & detail::kSignBit) != 0;
  }

  // Decimal64Compare: numerically, 1.0 == 1.00 and -0 == 0.
  NUMVALE_HPP_COMPARISONS(Decimal64)
#if defined(NUMVALE_HPP_THREE_WAY)
  friend std::partial_ordering operator<=>(const Decimal64& a,
                                           const Decimal64& b) noexcept {
    return detail::PartialOrderingOf(compare(a, b));
  }
#endif

 private:
  constexpr explicit Decimal64(const ::Decimal64& record) noexcept
      : record_(record) {}
  constexpr uint8_t top() const noexcept { return record_.bytes[7]; }

  ::Decimal64 record_;
};

// Decimal64Compare, with unordered for a NaN (which the C call reports as
// 0, equal).
inline Ordering compare(const Decimal64& a, const Decimal64& b) noexcept {
  return detail::OrderingOf(Decimal64Compare(&a.raw(), &b.raw()),
                            a.is_nan() || b.is_nan());
}

// ---- Decfloat34 -------------------------------------------------------------

// A decimal128 value (IEEE 754-2008, DPD) under the library's decimal128
// context: 34 digits, round-half-even. Conditions show in the values (a NaN,
// an infinity, a rounded result) and, for from_string, in the Status.
// Comparisons are numeric and IEEE: 1.0 == 1.00, -0 == 0, and a NaN is
// unordered (compare() gives Ordering::unordered, only != holds).
//
// Example:
//   Decfloat34 third = Decfloat34(1u) / Decfloat34(3u);
//   third.to_string();   // "0.3333333333333333333333333333333333"
class Decfloat34 {
 public:
  // The result of from_string: the value read and the status word. Text
  // that is not decimal text reads as a quiet NaN with Conversion_syntax.
  struct Parsed;

  // Decfloat34Zero: +0 with exponent 0.
  Decfloat34() noexcept { Decfloat34Zero(&record_); }

  // Any built-in integer but bool, exactly, with exponent 0: unsigned ones
  // of up to 32 bits through Decfloat34FromUInt32, the others (negative or
  // wider values) through their decimal text and Decfloat34FromString, so
  // that Decfloat34(-1) is -1 and not 4294967295. Explicit, so that no
  // integer becomes a decimal unnoticed.
  template <typename Integer,
            typename = std::enable_if_t<std::is_integral_v<Integer> &&
                                        sizeof(Integer) <= sizeof(uint64_t)>>
  explicit Decfloat34(Integer value) noexcept {
    if constexpr (std::is_unsigned_v<Integer> &&
                  sizeof(Integer) <= sizeof(uint32_t)) {
      Decfloat34FromUInt32(&record_, value);
    } else {
      char text[24];  // "-9223372036854775808" and a NUL
      char* end = text;
      if constexpr (std::is_signed_v<Integer>) {
        end = std::to_chars(text, text + sizeof text - 1,
                            static_cast<long long>(value))
                  .ptr;
      } else {
        end = std::to_chars(text, text + sizeof text - 1,
                            static_cast<unsigned long long>(value))
                  .ptr;
      }
      *end = '\0';
      Decfloat34FromString(&record_, text);  // at most 20 digits: exact
    }
  }
  explicit Decfloat34(bool) = delete;
  // No binary floating point: its values are rarely the decimal meant.
  template <typename Float,
            typename = std::enable_if_t<std::is_floating_point_v<Float>>,
            typename = void>
  Decfloat34(Float) = delete;

  // Decfloat16ToDecfloat34: widening is exact, so it is implicit.
  Decfloat34(const Decimal64& value) noexcept {  // NOLINT: implicit
    Decfloat16ToDecfloat34(&record_, &value.raw());
  }

  // The record as it is, every bit kept (non-canonical ones too).
  static Decfloat34 from_raw(const ::Decfloat34& record) noexcept {
    return Decfloat34(record);
  }

  // Decfloat34FromString: decimal text (no white space), rounded half-even
  // to 34 digits. Example: from_string("1E+6145") is Infinity with
  // Inexact|Overflow|Rounded.
  static Parsed from_string(const char* text) noexcept;
  static Parsed from_string(const std::string& text) noexcept;

  const ::Decfloat34& raw() const noexcept { return record_; }
  ::Decfloat34& raw() noexcept { return record_; }

  // Decfloat34ToString: the scientific form, e.g. "4.00", "1E+6145",
  // "-Infinity", "sNaN12".
  std::string to_string() const {
    char text[NUMVALE_DECIMAL_TEXT_SIZE];
    const int32_t length = Decfloat34ToString(&record_, text);
    return std::string(text, static_cast<size_t>(length));
  }
  // The same into a caller's buffer, NUL-terminated, without heap memory.
  // Returns the length, 1 .. 42.
  size_t write_text(char (&text)[NUMVALE_DECIMAL_TEXT_SIZE]) const noexcept {
    return static_cast<size_t>(Decfloat34ToString(&record_, text));
  }

  bool is_nan() const noexcept { return detail::IsNaN(top()); }
  bool is_signalling_nan() const noexcept {
    return detail::IsSignallingNaN(top());
  }
  bool is_infinite() const noexcept { return detail::IsInfinite(top()); }
  bool is_finite() const noexcept { return !is_nan() && !is_infinite(); }
  // The sign bit, for zeros, infinities and NaNs too.
  bool is_signed() const noexcept { return (top() & detail::kSignBit) != 0; }

  // Decfloat34Add and Decfloat34Div, which write into the left operand.
  // x += x and x /= x are fine: the exports read before they write.
  // Example: Decfloat34(1u) / Decfloat34(0u) is Infinity, 0 / 0 a NaN.
  Decfloat34& operator+=(const Decfloat34& other) noexcept {
    Decfloat34Add(&record_, &other.record_);
    return *this;
  }
  Decfloat34& operator/=(const Decfloat34& other) noexcept {
    Decfloat34Div(&record_, &other.record_);
    return *this;
  }
  friend Decfloat34 operator+(Decfloat34 a, const Decfloat34& b) noexcept {
    return a += b;
  }
  friend Decfloat34 operator/(Decfloat34 a, const Decfloat34& b) noexcept {
    return a /= b;
  }

  NUMVALE_HPP_COMPARISONS(Decfloat34)
#if defined(NUMVALE_HPP_THREE_WAY)
  friend std::partial_ordering operator<=>(const Decfloat34& a,
                                           const Decfloat34& b) noexcept {
    return detail::PartialOrderingOf(compare(a, b));
  }
#endif

 private:
  explicit Decfloat34(const ::Decfloat34& record) noexcept : record_(record) {}
  uint8_t top() const noexcept { return record_.bytes[15]; }

  ::Decfloat34 record_;
};

struct Decfloat34::Parsed {
  Decfloat34 value;
  Status status;
  // False when the text was not decimal text (value is then a quiet NaN).
  bool valid() const noexcept { return !status.has(Status::conversion_syntax); }
};

inline Decfloat34::Parsed Decfloat34::from_string(const char* text) noexcept {
  Parsed parsed;
  parsed.status = Status(Decfloat34FromString(&parsed.value.record_, text));
  return parsed;
}

inline Decfloat34::Parsed Decfloat34::from_string(
    const std::string& text) noexcept {
  return from_string(text.c_str());
}

// Decfloat34Compare, with unordered for a NaN (which the C call reports as
// 0, equal).
inline Ordering compare(const Decfloat34& a, const Decfloat34& b) noexcept {
  return detail::OrderingOf(Decfloat34Compare(&a.raw(), &b.raw()),
                            a.is_nan() || b.is_nan());
}

// ---- Int128 -----------------------------------------------------------------

// A signed 128-bit two's-complement integer. + wraps; checked_add() reports
// the overflow. / truncates and % takes the dividend's sign. By a zero
// divisor / and % give the dividend unchanged (x / 0 == x, x % 0 == x), as
// Int128Div leaves its records then; the minimum divided by -1 gives the
// minimum and 0. div() reports both as its error. The order is total.
//
// Example:
//   Int128 max = Int128::from_string(text).value;  // text: 2^127 - 1
//   checked_add(max, 1).overflow;    // true: max + 1 wraps to -2^127
//   div(Int128(-7), 2);              // quotient -3, remainder -1
//   Int128(5) / 0;                   // 5; div(5, 0).error is true
class Int128 {
 public:
  // The result of from_string.
  struct Parsed;
  // The results of checked_add() and div().
  struct Sum;
  struct Division;

  // Zero.
  constexpr Int128() noexcept : record_{} {}

  // Any built-in integer but bool, exactly (and so implicitly): its two's
  // complement bytes, sign-extended to 16.
  template <typename Integer,
            typename = std::enable_if_t<std::is_integral_v<Integer> &&
                                        sizeof(Integer) <= sizeof(uint64_t)>>
  constexpr Int128(Integer value) noexcept : record_{} {  // NOLINT: implicit
    const uint64_t low = static_cast<uint64_t>(value);
    uint8_t fill = 0x00;
    if constexpr (std::is_signed_v<Integer>) {
      if (value < 0) fill = 0xFF;
    }
    for (size_t i = 0; i < 8; ++i) {
      record_.bytes[i] = static_cast<uint8_t>(low >> (8 * i));
      record_.bytes[8 + i] = fill;
    }
  }
  Int128(bool) = delete;

  // The record as it is; every bit pattern is a value.
  static constexpr Int128 from_raw(const ::Int128& record) noexcept {
    return Int128(record);
  }

  // Int128FromString: white space, a sign, white space, digits; what
  // follows is ignored. valid is false for text without digits (value 0)
  // and for values out of range (value: the low 128 bits of the digits).
  static Parsed from_string(const char* text) noexcept;
  static Parsed from_string(const std::string& text) noexcept;

  constexpr const ::Int128& raw() const noexcept { return record_; }
  constexpr ::Int128& raw() noexcept { return record_; }

  // Int128ToString: '-' and digits, e.g. "-42".
  std::string to_string() const {
    char text[NUMVALE_INT128_TEXT_MAX];
    const int32_t length = Int128ToString(&record_, text);
    return std::string(text, static_cast<size_t>(length));
  }
  // The same into a caller's buffer, without a NUL and without heap memory.
  // Returns the length, 1 .. 40.
  size_t write_text(char (&text)[NUMVALE_INT128_TEXT_MAX]) const noexcept {
    return static_cast<size_t>(Int128ToString(&record_, text));
  }

  // Int128Add, wrapped to 128 bits.
  Int128& operator+=(const Int128& other) noexcept {
    Int128Add(&other.record_, &record_);
    return *this;
  }
  friend Int128 operator+(Int128 a, const Int128& b) noexcept { return a += b; }

  // Int128Div's quotient. By zero the dividend stays as it was.
  Int128& operator/=(const Int128& divisor) noexcept {
    ::Int128 remainder;
    Int128Div(&record_, &divisor.record_, &remainder);
    return *this;
  }
  // Int128Div's remainder. By zero the dividend stays as it was.
  Int128& operator%=(const Int128& divisor) noexcept {
    ::Int128 quotient = record_;
    Int128Div(&quotient, &divisor.record_, &record_);
    return *this;
  }
  friend Int128 operator/(Int128 a, const Int128& b) noexcept { return a /= b; }
  friend Int128 operator%(Int128 a, const Int128& b) noexcept { return a %= b; }

  // Int128Compare: signed order.
  NUMVALE_HPP_COMPARISONS(Int128)
#if defined(NUMVALE_HPP_THREE_WAY)
  friend std::strong_ordering operator<=>(const Int128& a,
                                          const Int128& b) noexcept {
    const int32_t order = Int128Compare(&a.record_, &b.record_);
    return order < 0   ? std::strong_ordering::less
           : order > 0 ? std::strong_ordering::greater
                       : std::strong_ordering::equal;
  }
#endif

 private:
  constexpr explicit Int128(const ::Int128& record) noexcept
      : record_(record) {}

  ::Int128 record_;
};

struct Int128::Parsed {
  Int128 value;
  bool valid;  // the text held digits and a value in range
};

struct Int128::Sum {
  Int128 value;   // a + b, wrapped
  bool overflow;  // the true sum lies outside the range
};

// quotient * divisor + remainder == dividend always holds, wrapped.
struct Int128::Division {
  Int128 quotient;   // truncated; the dividend for a zero divisor
  Int128 remainder;  // the dividend's sign; the dividend for a zero divisor
  bool error;        // zero divisor, or the minimum divided by -1
};

inline Int128::Parsed Int128::from_string(const char* text) noexcept {
  Parsed parsed{};
  parsed.valid = Int128FromString(&parsed.value.record_, text) == 0;
  return parsed;
}

inline Int128::Parsed Int128::from_string(const std::string& text) noexcept {
  return from_string(text.c_str());
}

// Int128Add with its overflow result.
inline Int128::Sum checked_add(const Int128& a, const Int128& b) noexcept {
  Int128::Sum sum{b, false};
  sum.overflow = Int128Add(&a.raw(), &sum.value.raw()) != 0;
  return sum;
}

// Int128Div with its error result. Example: div(-7, 2) is -3 and -1;
// div(5, 0) is 5 and 5 with error set.
inline Int128::Division div(const Int128& dividend,
                            const Int128& divisor) noexcept {
  // Int128Div writes nothing for a zero divisor, so both start as the
  // dividend.
  Int128::Division division{dividend, dividend, false};
  division.error = Int128Div(&division.quotient.raw(), &divisor.raw(),
                             &division.remainder.raw()) != 0;
  return division;
}

// Int128Compare as an Ordering; never unordered.
inline Ordering compare(const Int128& a, const Int128& b) noexcept {
  return detail::OrderingOf(Int128Compare(&a.raw(), &b.raw()), false);
}

#undef NUMVALE_HPP_COMPARISONS

// The wrappers are the records and nothing more: arrays of them can be
// handed to C as arrays of records.
static_assert(sizeof(Decfloat34) == sizeof(::Decfloat34) &&
              sizeof(Decfloat34) == 16);
static_assert(sizeof(Decimal64) == sizeof(::Decimal64) &&
              sizeof(Decimal64) == 8);
static_assert(sizeof(Int128) == sizeof(::Int128) && sizeof(Int128) == 16);
static_assert(std::is_trivially_copyable_v<Decfloat34> &&
              std::is_trivially_copyable_v<Decimal64> &&
              std::is_trivially_copyable_v<Int128>);
static_assert(std::is_standard_layout_v<Decfloat34> &&
              std::is_standard_layout_v<Decimal64> &&
              std::is_standard_layout_v<Int128>);

}  // namespace numvale

#undef NUMVALE_HPP_THREE_WAY

#endif  // NUMVALE_HPP_
