// numvale.hpp -- an optional, header-only C++17 wrapper over numvale.h.
//
// Value types that hold the C records and call the C exports inline, for
// programs that link the library:
//
//   numvale::decimal128  a Decfloat34: text, integers, widening, +, /, IEEE
//                        comparisons
//   numvale::decimal64   a Decimal64, only read: comparisons, widening
//   numvale::int128      an Int128: text, wrapping +, /, %, checked forms
//   numvale::Status      the status word of decimal128::from_string
//
// The names are lower case, as for built-in arithmetic types, so that they
// never collide with the C records ::Decfloat34, ::Decimal64 and ::Int128,
// even under `using namespace numvale;`. Every function is inline and keeps
// no state. Nothing throws but the to_string() functions, which return a
// std::string and so can throw std::bad_alloc; the header also builds with
// -fno-exceptions. The contract of each export is in numvale.h.
//
// Example:
//   auto [a, valid, status] = numvale::decimal128::from_string("2.50");
//   a += numvale::decimal128(1u) / numvale::decimal128(2u);
//   a.to_string();                           // "3.00"
//   numvale::decimal128 nan = numvale::decimal128::from_string("NaN").value;
//   nan == nan;                              // false: NaN is unordered
#ifndef NUMVALE_HPP_
#define NUMVALE_HPP_

#include <assert.h>
#include <stddef.h>
#include <stdint.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <type_traits>

#include "numvale.h"

#if defined(__cpp_impl_three_way_comparison) && __has_include(<compare>)
#include <compare>
#endif

namespace numvale {

// The result of compare(). A NaN is unordered with every value, itself
// included.
enum class Ordering { less, equal, greater, unordered };

// ---- Status -----------------------------------------------------------------

// The status word of decimal128::from_string: decNumber's condition flags.
// Which of them leave the value the text's own is said at
// Decfloat34FromString in numvale.h.
//
// Example:
//   Status s = decimal128::from_string("1000E-6179").status;
//   s.bits();                        // 0x1800
//   s.has(Status::subnormal);        // true
//   s.to_string();                   // "Rounded|Subnormal"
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
  constexpr bool empty() const noexcept { return bits_ == 0; }
  // True when every flag of `flags` is set (so always for an empty one).
  constexpr bool has(Status flags) const noexcept {
    return (bits_ & flags.bits_) == flags.bits_;
  }

  // decNumber's names of the flags set, lowest bit first, joined by '|':
  // "Inexact|Overflow|Rounded"; "" when empty. Bits without a name (the
  // library sets none) come last, in hexadecimal: Status(0x120) gives
  // "Inexact|0x100".
  std::string to_string() const {
    static constexpr struct {
      uint32_t bit;
      const char* name;
    } kNames[] = {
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
    std::string text;
    uint32_t rest = bits_;
    for (const auto& flag : kNames) {
      if (bits_ & flag.bit) {
        if (!text.empty()) text += '|';
        text += flag.name;
      }
      rest &= ~flag.bit;
    }
    if (rest != 0) {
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
    return *this = *this | other;
  }
  constexpr Status& operator&=(Status other) noexcept {
    return *this = *this & other;
  }
  friend constexpr bool operator==(Status a, Status b) noexcept {
    return a.bits_ == b.bits_;
  }
  friend constexpr bool operator!=(Status a, Status b) noexcept {
    return a.bits_ != b.bits_;
  }

 private:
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

namespace detail {

// What the two decimal types share: the record, and the class of its value
// read from its top byte. That byte holds the sign in bit 7 and the
// combination field in bits 6-2: 11111 is a NaN, signalling when bit 1 is
// set too; 11110 is an infinity, whatever the other bits hold.
template <typename Record>
class DecimalRecord {
 public:
  constexpr const Record& raw() const noexcept { return record_; }
  constexpr Record& raw() noexcept { return record_; }

  constexpr bool is_nan() const noexcept { return (top() & 0x7C) == 0x7C; }
  constexpr bool is_signalling_nan() const noexcept {
    return (top() & 0x7E) == 0x7E;
  }
  constexpr bool is_infinite() const noexcept { return (top() & 0x7C) == 0x78; }
  constexpr bool is_finite() const noexcept {
    return !is_nan() && !is_infinite();
  }
  // The sign bit, for zeros, infinities and NaNs too.
  constexpr bool is_signed() const noexcept { return (top() & 0x80) != 0; }

 protected:
  constexpr explicit DecimalRecord(const Record& record) noexcept
      : record_(record) {}

  Record record_;

 private:
  constexpr uint8_t top() const noexcept {
    return record_.bytes[sizeof record_.bytes - 1];
  }
};

// A C comparison result (-1, 0, 1), unless a NaN took part.
constexpr Ordering OrderingOf(int32_t order, bool either_nan) noexcept {
  return either_nan  ? Ordering::unordered
         : order < 0 ? Ordering::less
         : order > 0 ? Ordering::greater
                     : Ordering::equal;
}

#if defined(__cpp_lib_three_way_comparison)
constexpr std::partial_ordering PartialOrderingOf(Ordering order) noexcept {
  return order == Ordering::less      ? std::partial_ordering::less
         : order == Ordering::greater ? std::partial_ordering::greater
         : order == Ordering::equal   ? std::partial_ordering::equivalent
                                      : std::partial_ordering::unordered;
}
#endif

}  // namespace detail

// The comparison operators of a type with compare(), IEEE style: each holds
// only for its orderings, so with a NaN every one but != is false.
#define NUMVALE_HPP_COMPARISONS(Type)                              \
  friend bool operator==(const Type& a, const Type& b) noexcept {  \
    return compare(a, b) == Ordering::equal;                       \
  }                                                                \
  friend bool operator!=(const Type& a, const Type& b) noexcept {  \
    return !(a == b);                                              \
  }                                                                \
  friend bool operator<(const Type& a, const Type& b) noexcept {   \
    return compare(a, b) == Ordering::less;                        \
  }                                                                \
  friend bool operator>(const Type& a, const Type& b) noexcept {   \
    return compare(a, b) == Ordering::greater;                     \
  }                                                                \
  friend bool operator<=(const Type& a, const Type& b) noexcept {  \
    const Ordering order = compare(a, b);                          \
    return order == Ordering::less || order == Ordering::equal;    \
  }                                                                \
  friend bool operator>=(const Type& a, const Type& b) noexcept {  \
    const Ordering order = compare(a, b);                          \
    return order == Ordering::greater || order == Ordering::equal; \
  }

// C++20's <=> of a decimal type: a partial order.
#if defined(__cpp_lib_three_way_comparison)
#define NUMVALE_HPP_PARTIAL_ORDERING(Type)                           \
  friend std::partial_ordering operator<=>(const Type& a,            \
                                           const Type& b) noexcept { \
    return detail::PartialOrderingOf(compare(a, b));                 \
  }
#else
#define NUMVALE_HPP_PARTIAL_ORDERING(Type)
#endif

class decimal64;
class decimal128;
class int128;
Ordering compare(const decimal64& a, const decimal64& b) noexcept;
Ordering compare(const decimal128& a, const decimal128& b) noexcept;
Ordering compare(const int128& a, const int128& b) noexcept;

// ---- decimal64 --------------------------------------------------------------

// A decimal64 value (IEEE 754-2008, DPD). The library only reads this
// format: a decimal64 is compared, or widened to a decimal128 exactly.
//
// Example:
//   decimal64 one = decimal64::from_bits(0x2238000000000001);
//   decimal128(one).to_string();     // "1"
class decimal64 : public detail::DecimalRecord<::Decimal64> {
 public:
  // +0 with exponent 0 (bits 0x2238000000000000).
  constexpr decimal64() noexcept
      : DecimalRecord(::Decimal64{{0, 0, 0, 0, 0, 0, 0x38, 0x22}}) {}

  // The record as it is, every bit kept (non-canonical ones too).
  static constexpr decimal64 from_raw(const ::Decimal64& record) noexcept {
    return decimal64(record);
  }
  // The record whose little-endian 64-bit image is `image`: byte 0 is its
  // least significant byte. from_bits(0x2238000000000001) is 1.
  static constexpr decimal64 from_bits(uint64_t image) noexcept {
    ::Decimal64 record{};
    for (size_t i = 0; i < sizeof record.bytes; ++i) {
      record.bytes[i] = static_cast<uint8_t>(image >> (8 * i));
    }
    return decimal64(record);
  }

  // The little-endian 64-bit image of the record.
  constexpr uint64_t bits() const noexcept {
    uint64_t image = 0;
    for (size_t i = sizeof record_.bytes; i-- > 0;) {
      image = (image << 8) | record_.bytes[i];
    }
    return image;
  }

  // Decimal64Compare: numerically, 1.0 == 1.00 and -0 == 0.
  NUMVALE_HPP_COMPARISONS(decimal64)
  NUMVALE_HPP_PARTIAL_ORDERING(decimal64)

 private:
  constexpr explicit decimal64(const ::Decimal64& record) noexcept
      : DecimalRecord(record) {}
};

// Decimal64Compare, with unordered for a NaN (the C call's 0:
// docs/semantics.md#comparisons).
inline Ordering compare(const decimal64& a, const decimal64& b) noexcept {
  return detail::OrderingOf(Decimal64Compare(&a.raw(), &b.raw()),
                            a.is_nan() || b.is_nan());
}

// ---- decimal128 -------------------------------------------------------------

// A decimal128 value (IEEE 754-2008, DPD) under the library's decimal128
// context: 34 digits, round-half-even. Conditions show in the values (a NaN,
// an infinity, a rounded result) and, for from_string, in the Status.
// Comparisons are numeric and IEEE: 1.0 == 1.00, -0 == 0, and a NaN is
// unordered (compare() gives Ordering::unordered, only != holds).
//
// Example:
//   decimal128 third = decimal128(1u) / decimal128(3u);
//   third.to_string();   // "0.3333333333333333333333333333333333"
class decimal128 : public detail::DecimalRecord<::Decfloat34> {
 public:
  // The result of from_string.
  struct Parsed;

  // +0 with exponent 0, the record of Decfloat34Zero.
  constexpr decimal128() noexcept
      : DecimalRecord(::Decfloat34{
            {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x08, 0x22}}) {}

  // Any built-in integer but bool, exactly, with exponent 0: unsigned ones
  // of up to 32 bits through Decfloat34FromUInt32, the others (negative or
  // wider values) through their decimal text and Decfloat34FromString, so
  // that decimal128(-1) is -1 and not 4294967295. Explicit, so that no
  // integer becomes a decimal unnoticed.
  template <typename Integer,
            typename = std::enable_if_t<std::is_integral_v<Integer> &&
                                        sizeof(Integer) <= sizeof(uint64_t)>>
  explicit decimal128(Integer value) noexcept : DecimalRecord(::Decfloat34{}) {
    if constexpr (std::is_unsigned_v<Integer> &&
                  sizeof(Integer) <= sizeof(uint32_t)) {
      Decfloat34FromUInt32(&record_, value);
    } else {
      using Wide = std::conditional_t<std::is_signed_v<Integer>, long long,
                                      unsigned long long>;
      char text[24];  // "-9223372036854775808" and a NUL
      *std::to_chars(text, text + sizeof text - 1, static_cast<Wide>(value))
           .ptr = '\0';
      Decfloat34FromString(&record_, text);  // at most 20 digits: exact
    }
  }
  explicit decimal128(bool) = delete;
  // No binary floating point: its values are rarely the decimal meant.
  template <typename Float,
            typename = std::enable_if_t<std::is_floating_point_v<Float>>,
            typename = void>
  decimal128(Float) = delete;

  // Decfloat16ToDecfloat34: widening is exact, so it is implicit.
  decimal128(const decimal64& value) noexcept  // NOLINT: implicit
      : DecimalRecord(::Decfloat34{}) {
    Decfloat16ToDecfloat34(&record_, &value.raw());
  }

  // The record as it is, every bit kept (non-canonical ones too).
  static constexpr decimal128 from_raw(const ::Decfloat34& record) noexcept {
    return decimal128(record);
  }

  // Decfloat34FromString on NUL-terminated text. Example: from_string("abc")
  // is a quiet NaN, not valid, with Conversion_syntax. There is no overload for
  // std::string: one holding a NUL would be read only up to it, so a caller
  // passes c_str() knowing that.
  static Parsed from_string(const char* text) noexcept;

  // Decfloat34ToString: the scientific form, e.g. "4.00", "1E-6176",
  // "-Infinity", "sNaN12". Can throw std::bad_alloc.
  std::string to_string() const {
    char text[NUMVALE_DECIMAL_TEXT_SIZE];
    const int32_t length = Decfloat34ToString(&record_, text);
    return std::string(text, static_cast<size_t>(length));
  }

  // Decfloat34Add and Decfloat34Div, which write into the left operand.
  // x += x and x /= x are fine: the exports read before they write.
  // Example: decimal128(1u) / decimal128(0u) is Infinity, 0 / 0 a NaN.
  decimal128& operator+=(const decimal128& other) noexcept {
    Decfloat34Add(&record_, &other.record_);
    return *this;
  }
  decimal128& operator/=(const decimal128& other) noexcept {
    Decfloat34Div(&record_, &other.record_);
    return *this;
  }
  friend decimal128 operator+(decimal128 a, const decimal128& b) noexcept {
    return a += b;
  }
  friend decimal128 operator/(decimal128 a, const decimal128& b) noexcept {
    return a /= b;
  }

  NUMVALE_HPP_COMPARISONS(decimal128)
  NUMVALE_HPP_PARTIAL_ORDERING(decimal128)

 private:
  constexpr explicit decimal128(const ::Decfloat34& record) noexcept
      : DecimalRecord(record) {}
};

// Both Parsed types begin with the value and whether the text was valid.
struct decimal128::Parsed {
  decimal128 value;
  bool valid;  // false for text that is not decimal text: value is a NaN
  Status status;
};

inline decimal128::Parsed decimal128::from_string(const char* text) noexcept {
  Parsed parsed{};
  parsed.status = Status(Decfloat34FromString(&parsed.value.record_, text));
  parsed.valid = !parsed.status.has(Status::conversion_syntax);
  return parsed;
}

// Decfloat34Compare, with unordered for a NaN (the C call's 0:
// docs/semantics.md#comparisons).
inline Ordering compare(const decimal128& a, const decimal128& b) noexcept {
  return detail::OrderingOf(Decfloat34Compare(&a.raw(), &b.raw()),
                            a.is_nan() || b.is_nan());
}

// ---- int128 -----------------------------------------------------------------

// A signed 128-bit two's-complement integer. + wraps; checked_add() reports
// the overflow. / truncates and % takes the dividend's sign; the divisor of
// either must not be zero (an assertion checks it unless NDEBUG is set), and
// the minimum divided by -1 wraps to the minimum, remainder 0. div() is the
// checked form of both. The order is total.
//
// Example:
//   int128 max = int128::from_string(text).value;  // text: 2^127 - 1
//   checked_add(max, 1).overflow;    // true: max + 1 wraps to -2^127
//   div(int128(-7), 2);              // quotient -3, remainder -1
//   div(int128(5), 0).error;         // true
class int128 {
 public:
  // The results of from_string, checked_add() and div().
  struct Parsed;
  struct Sum;
  struct Division;

  // Zero.
  constexpr int128() noexcept : record_{} {}

  // Any built-in integer but bool, exactly (and so implicitly): its two's
  // complement bytes, sign-extended to 16.
  template <typename Integer,
            typename = std::enable_if_t<std::is_integral_v<Integer> &&
                                        sizeof(Integer) <= sizeof(uint64_t)>>
  constexpr int128(Integer value) noexcept : record_{} {  // NOLINT: implicit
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
  int128(bool) = delete;

  // The record as it is; every bit pattern is a value.
  static constexpr int128 from_raw(const ::Int128& record) noexcept {
    return int128(record);
  }

  // Int128FromString on NUL-terminated text: white space, a sign, white
  // space, digits; what follows is ignored. valid is false for text without
  // digits (value 0) and for values out of range (value: the low 128 bits
  // of the digits).
  static Parsed from_string(const char* text) noexcept;

  constexpr const ::Int128& raw() const noexcept { return record_; }
  constexpr ::Int128& raw() noexcept { return record_; }

  // Int128ToString: '-' and digits, e.g. "-42". Can throw std::bad_alloc.
  std::string to_string() const {
    char text[NUMVALE_INT128_TEXT_MAX];
    const int32_t length = Int128ToString(&record_, text);
    return std::string(text, static_cast<size_t>(length));
  }

  // Int128Add, wrapped to 128 bits.
  int128& operator+=(const int128& other) noexcept {
    Int128Add(&other.record_, &record_);
    return *this;
  }
  friend int128 operator+(int128 a, const int128& b) noexcept { return a += b; }

  // Int128Div's quotient and remainder; divisor != 0.
  int128& operator/=(const int128& divisor) noexcept {
    assert(divisor != 0 && "int128 division by zero");
    ::Int128 remainder;
    Int128Div(&record_, &divisor.record_, &remainder);
    return *this;
  }
  int128& operator%=(const int128& divisor) noexcept {
    assert(divisor != 0 && "int128 remainder by zero");
    ::Int128 quotient = record_;
    Int128Div(&quotient, &divisor.record_, &record_);
    return *this;
  }
  friend int128 operator/(int128 a, const int128& b) noexcept { return a /= b; }
  friend int128 operator%(int128 a, const int128& b) noexcept { return a %= b; }

  // Int128Compare: signed order.
  NUMVALE_HPP_COMPARISONS(int128)
#if defined(__cpp_lib_three_way_comparison)
  friend std::strong_ordering operator<=>(const int128& a,
                                          const int128& b) noexcept {
    return Int128Compare(&a.record_, &b.record_) <=> 0;
  }
#endif

 private:
  constexpr explicit int128(const ::Int128& record) noexcept
      : record_(record) {}

  ::Int128 record_;
};

struct int128::Parsed {
  int128 value;
  bool valid;  // the text held digits and a value in range
};

struct int128::Sum {
  int128 value;   // a + b, wrapped
  bool overflow;  // the true sum lies outside the range
};

// quotient * divisor + remainder == dividend always holds, wrapped.
struct int128::Division {
  int128 quotient;   // truncated; the dividend for a zero divisor
  int128 remainder;  // the dividend's sign; the dividend for a zero divisor
  bool error;        // zero divisor, or the minimum divided by -1
};

inline int128::Parsed int128::from_string(const char* text) noexcept {
  Parsed parsed{};
  parsed.valid = Int128FromString(&parsed.value.record_, text) == 0;
  return parsed;
}

// Int128Add with its overflow result.
inline int128::Sum checked_add(const int128& a, const int128& b) noexcept {
  int128::Sum sum{b, false};
  sum.overflow = Int128Add(&a.raw(), &sum.value.raw()) != 0;
  return sum;
}

// Int128Div with its error result. Example: div(int128(-7), 2) is -3 and
// -1; div(int128(5), 0) is 5 and 5 with error set. (Called with two plain
// ints, div is std::div.)
inline int128::Division div(const int128& dividend,
                            const int128& divisor) noexcept {
  // Int128Div writes nothing for a zero divisor, so both start as the
  // dividend.
  int128::Division division{dividend, dividend, false};
  division.error = Int128Div(&division.quotient.raw(), &divisor.raw(),
                             &division.remainder.raw()) != 0;
  return division;
}

// Int128Compare as an Ordering; never unordered.
inline Ordering compare(const int128& a, const int128& b) noexcept {
  return detail::OrderingOf(Int128Compare(&a.raw(), &b.raw()), false);
}

#undef NUMVALE_HPP_PARTIAL_ORDERING
#undef NUMVALE_HPP_COMPARISONS

// The wrappers are the records and nothing more: arrays of them can be
// handed to C as arrays of records.
static_assert(sizeof(decimal128) == sizeof(::Decfloat34) &&
              sizeof(decimal64) == sizeof(::Decimal64) &&
              sizeof(int128) == sizeof(::Int128));
static_assert(std::is_trivially_copyable_v<decimal128> &&
              std::is_trivially_copyable_v<decimal64> &&
              std::is_trivially_copyable_v<int128>);
static_assert(std::is_standard_layout_v<decimal128> &&
              std::is_standard_layout_v<decimal64> &&
              std::is_standard_layout_v<int128>);

}  // namespace numvale

#endif  // NUMVALE_HPP_
