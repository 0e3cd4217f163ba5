// 128-bit two's-complement values for the Int128 exports.
//
// Two value types share one interface: PortableInt128 on two 64-bit halves
// (the only one on 32-bit targets) and NativeInt128 on unsigned __int128
// where the compiler has it. The operations (Parse, Format, AddOverflows,
// DivMod, Compare) are templates over either type; `Value` names the one the
// exports use. Nothing here touches the heap or writable global state.
#ifndef NUMVALE_SRC_INTEGER_INT128_H_
#define NUMVALE_SRC_INTEGER_INT128_H_

#include <stdint.h>
#include <string.h>

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the Int128 record is copied as two little-endian 64-bit halves"
#endif

namespace numvale::integer {

// ---- PortableInt128 ------------------------------------------------------

class PortableInt128 {
 public:
  constexpr PortableInt128() = default;
  constexpr PortableInt128(uint64_t high, uint64_t low)
      : low_(low), high_(high) {}

  constexpr uint64_t high() const { return high_; }
  constexpr uint64_t low() const { return low_; }

  friend constexpr PortableInt128 operator+(PortableInt128 a,
                                            PortableInt128 b) {
    const uint64_t low = a.low_ + b.low_;
    return PortableInt128(a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low);
  }
  friend constexpr PortableInt128 operator-(PortableInt128 a) {
    return PortableInt128(~a.high_ + (a.low_ == 0 ? 1 : 0), ~a.low_ + 1);
  }
  friend constexpr bool operator==(PortableInt128 a, PortableInt128 b) {
    return a.low_ == b.low_ && a.high_ == b.high_;
  }

  // The full 128-bit product of a and b: returns the low half.
  static constexpr uint64_t MulWide(uint64_t a, uint64_t b, uint64_t* high) {
    const uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32;
    const uint64_t b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const uint64_t p00 = a0 * b0, p01 = a0 * b1;
    const uint64_t p10 = a1 * b0, p11 = a1 * b1;
    const uint64_t middle =
        (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    *high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
    return (middle << 32) | (p00 & 0xFFFFFFFFu);
  }

  // Unsigned quotient and remainder of the bit patterns; divisor != 0.
  static void UnsignedDivMod(PortableInt128 dividend, PortableInt128 divisor,
                             PortableInt128* quotient,
                             PortableInt128* remainder);

 private:
  uint64_t low_ = 0;
  uint64_t high_ = 0;
};

namespace internal {

inline int LeadingZeros32(uint32_t x) {  // x != 0
#if defined(__GNUC__)
  return __builtin_clz(x);
#else
  int n = 0;
  while ((x & 0x80000000u) == 0) {
    x <<= 1;
    ++n;
  }
  return n;
#endif
}

// Knuth's algorithm D on 32-bit digits, least significant first:
// u (m digits) / v (n digits), 2 <= n <= m <= 4, v[n - 1] != 0. Writes the
// m - n + 1 quotient digits to q and the n remainder digits to r.
inline void KnuthDivide(const uint32_t* u, int m, const uint32_t* v, int n,
                        uint32_t* q, uint32_t* r) {
  constexpr uint64_t kBase = uint64_t{1} << 32;
  // Normalize so the divisor's top digit has its high bit set. Shifting a
  // pair of digits held in 64 bits keeps s == 0 well defined.
  const int s = LeadingZeros32(v[n - 1]);
  const auto shifted = [s](uint32_t high, uint32_t low) {
    return static_cast<uint32_t>(((uint64_t{high} << 32) | low) >> (32 - s));
  };
  uint32_t vn[4];
  uint32_t un[5];
  for (int i = n - 1; i > 0; --i) vn[i] = shifted(v[i], v[i - 1]);
  vn[0] = shifted(v[0], 0);
  un[m] = shifted(0, u[m - 1]);
  for (int i = m - 1; i > 0; --i) un[i] = shifted(u[i], u[i - 1]);
  un[0] = shifted(u[0], 0);

  for (int j = m - n; j >= 0; --j) {
    // Estimate the quotient digit from the top two dividend digits; it is
    // at most two too large, and the loop below removes most of that.
    const uint64_t top = (uint64_t{un[j + n]} << 32) | un[j + n - 1];
    uint64_t qhat = top / vn[n - 1];
    uint64_t rhat = top - qhat * vn[n - 1];
    while (qhat >= kBase || qhat * vn[n - 2] > ((rhat << 32) | un[j + n - 2])) {
      --qhat;
      rhat += vn[n - 1];
      if (rhat >= kBase) break;
    }
    // Subtract qhat * vn from the current window of un.
    uint64_t carry = 0;
    uint64_t borrow = 0;
    for (int i = 0; i < n; ++i) {
      const uint64_t product = qhat * vn[i] + carry;
      carry = product >> 32;
      const uint64_t t = uint64_t{un[i + j]} - (product & 0xFFFFFFFFu) - borrow;
      un[i + j] = static_cast<uint32_t>(t);
      borrow = t >> 63;
    }
    const uint64_t t = uint64_t{un[j + n]} - carry - borrow;
    un[j + n] = static_cast<uint32_t>(t);
    q[j] = static_cast<uint32_t>(qhat);
    if ((t >> 63) != 0) {
      // qhat was still one too large (rare): add the divisor back.
      q[j] -= 1;
      uint64_t sum_carry = 0;
      for (int i = 0; i < n; ++i) {
        const uint64_t sum = uint64_t{un[i + j]} + vn[i] + sum_carry;
        un[i + j] = static_cast<uint32_t>(sum);
        sum_carry = sum >> 32;
      }
      un[j + n] += static_cast<uint32_t>(sum_carry);
    }
  }
  // Undo the normalization.
  for (int i = 0; i < n; ++i) {
    r[i] = static_cast<uint32_t>(((uint64_t{un[i + 1]} << 32) | un[i]) >> s);
  }
}

inline void ToDigits(PortableInt128 x, uint32_t digits[4]) {
  digits[0] = static_cast<uint32_t>(x.low());
  digits[1] = static_cast<uint32_t>(x.low() >> 32);
  digits[2] = static_cast<uint32_t>(x.high());
  digits[3] = static_cast<uint32_t>(x.high() >> 32);
}

inline PortableInt128 FromDigits(const uint32_t digits[4]) {
  return PortableInt128((uint64_t{digits[3]} << 32) | digits[2],
                        (uint64_t{digits[1]} << 32) | digits[0]);
}

inline int SignificantDigits(const uint32_t digits[4]) {
  int n = 4;
  while (n > 0 && digits[n - 1] == 0) --n;
  return n;
}

}  // namespace internal

inline void PortableInt128::UnsignedDivMod(PortableInt128 dividend,
                                           PortableInt128 divisor,
                                           PortableInt128* quotient,
                                           PortableInt128* remainder) {
  if ((dividend.high_ | divisor.high_) == 0) {
    *quotient = PortableInt128(0, dividend.low_ / divisor.low_);
    *remainder = PortableInt128(0, dividend.low_ % divisor.low_);
    return;
  }
  if (dividend.high_ < divisor.high_ ||
      (dividend.high_ == divisor.high_ && dividend.low_ < divisor.low_)) {
    *quotient = PortableInt128();
    *remainder = dividend;
    return;
  }
  uint32_t u[4], v[4], q[4] = {0, 0, 0, 0}, r[4] = {0, 0, 0, 0};
  internal::ToDigits(dividend, u);
  internal::ToDigits(divisor, v);
  const int m = internal::SignificantDigits(u);
  const int n = internal::SignificantDigits(v);
  if (n == 1) {
    // Short division by one digit.
    uint64_t rest = 0;
    for (int i = m - 1; i >= 0; --i) {
      const uint64_t part = (rest << 32) | u[i];
      q[i] = static_cast<uint32_t>(part / v[0]);
      rest = part % v[0];
    }
    r[0] = static_cast<uint32_t>(rest);
  } else {
    internal::KnuthDivide(u, m, v, n, q, r);
  }
  *quotient = internal::FromDigits(q);
  *remainder = internal::FromDigits(r);
}

// ---- NativeInt128 ----------------------------------------------------------

#if defined(__SIZEOF_INT128__)
#define NUMVALE_HAVE_NATIVE_INT128 1

__extension__ typedef unsigned __int128 NativeUint128;

class NativeInt128 {
 public:
  constexpr NativeInt128() = default;
  constexpr NativeInt128(uint64_t high, uint64_t low)
      : bits_((NativeUint128{high} << 64) | low) {}

  constexpr uint64_t high() const { return static_cast<uint64_t>(bits_ >> 64); }
  constexpr uint64_t low() const { return static_cast<uint64_t>(bits_); }

  friend constexpr NativeInt128 operator+(NativeInt128 a, NativeInt128 b) {
    return FromBits(a.bits_ + b.bits_);
  }
  friend constexpr NativeInt128 operator-(NativeInt128 a) {
    return FromBits(-a.bits_);
  }
  friend constexpr bool operator==(NativeInt128 a, NativeInt128 b) {
    return a.bits_ == b.bits_;
  }

  static constexpr uint64_t MulWide(uint64_t a, uint64_t b, uint64_t* high) {
    const NativeUint128 product = NativeUint128{a} * b;
    *high = static_cast<uint64_t>(product >> 64);
    return static_cast<uint64_t>(product);
  }

  static void UnsignedDivMod(NativeInt128 dividend, NativeInt128 divisor,
                             NativeInt128* quotient, NativeInt128* remainder) {
    if (((dividend.bits_ | divisor.bits_) >> 64) == 0) {
      // A 64-bit division is much cheaper than the 128-bit library routine.
      const uint64_t n = dividend.low(), d = divisor.low();
      *quotient = NativeInt128(0, n / d);
      *remainder = NativeInt128(0, n % d);
      return;
    }
    const NativeUint128 q = dividend.bits_ / divisor.bits_;
    *quotient = FromBits(q);
    *remainder = FromBits(dividend.bits_ - q * divisor.bits_);
  }

 private:
  static constexpr NativeInt128 FromBits(NativeUint128 bits) {
    NativeInt128 x;
    x.bits_ = bits;
    return x;
  }

  NativeUint128 bits_ = 0;
};

using Value = NativeInt128;
#else
using Value = PortableInt128;
#endif

// ---- Operations on either type -----------------------------------------

// Each half is copied on its own: one 16-byte copy into an array makes
// GCC for i686 pass every word through the stack, which cost more than the
// arithmetic in Int128Add and Int128Compare.
template <class T>
inline T Load(const void* record) {
  const unsigned char* bytes = static_cast<const unsigned char*>(record);
  uint64_t low, high;
  memcpy(&low, bytes, sizeof low);
  memcpy(&high, bytes + sizeof low, sizeof high);
  return T(high, low);
}

template <class T>
inline void Store(T value, void* record) {
  unsigned char* bytes = static_cast<unsigned char*>(record);
  const uint64_t low = value.low(), high = value.high();
  memcpy(bytes, &low, sizeof low);
  memcpy(bytes + sizeof low, &high, sizeof high);
}

template <class T>
constexpr T MinValue() {
  return T(uint64_t{1} << 63, 0);
}

template <class T>
constexpr bool IsNegative(T x) {
  return (x.high() >> 63) != 0;
}

template <class T>
constexpr bool UnsignedLess(T a, T b) {
  return a.high() < b.high() || (a.high() == b.high() && a.low() < b.low());
}

// -1, 0 or 1 in signed order.
template <class T>
constexpr int Compare(T a, T b) {
  const int64_t ah = static_cast<int64_t>(a.high());
  const int64_t bh = static_cast<int64_t>(b.high());
  if (ah != bh) return ah < bh ? -1 : 1;
  if (a.low() != b.low()) return a.low() < b.low() ? -1 : 1;
  return 0;
}

// *sum := a + b wrapped; true on signed overflow (equal signs in, the other
// sign out).
template <class T>
constexpr bool AddOverflows(T a, T b, T* sum) {
  *sum = a + b;
  return ((~(a.high() ^ b.high()) & (a.high() ^ sum->high())) >> 63) != 0;
}

// Truncating signed division; divisor != 0. The remainder is zero or has
// the dividend's sign. The minimum divided by -1 wraps to the minimum.
template <class T>
inline void DivMod(T dividend, T divisor, T* quotient, T* remainder) {
  const bool dividend_negative = IsNegative(dividend);
  const bool divisor_negative = IsNegative(divisor);
  T q, r;
  T::UnsignedDivMod(dividend_negative ? -dividend : dividend,
                    divisor_negative ? -divisor : divisor, &q, &r);
  *quotient = dividend_negative != divisor_negative ? -q : q;
  *remainder = dividend_negative ? -r : r;
}

namespace internal {

constexpr uint64_t kTenTo19 = 10000000000000000000u;
constexpr uint64_t kTenTo8 = 100000000u;

// floor((2^128 - 1) / 10^19) - 2^64, for the division below.
constexpr uint64_t kTenTo19Reciprocal = 0xD83C94FB6D2AC34Au;

// (high:low) / 10^19 for high < 10^19: returns the quotient. This is the
// two-by-one division by a precomputed reciprocal (10^19 already has its top
// bit set); it needs only a multiplication, where a 128-bit divide would
// call a slow library routine.
template <class T>
constexpr uint64_t DivideByTenTo19(uint64_t high, uint64_t low,
                                   uint64_t* remainder) {
  uint64_t q1 = 0;
  uint64_t q0 = T::MulWide(kTenTo19Reciprocal, high, &q1);
  const uint64_t add_low = q0 + low;
  q1 += high + 1 + (add_low < q0 ? 1 : 0);
  q0 = add_low;
  uint64_t r = low - q1 * kTenTo19;
  if (r > q0) {
    --q1;
    r += kTenTo19;
  }
  if (r >= kTenTo19) {
    ++q1;
    r -= kTenTo19;
  }
  *remainder = r;
  return q1;
}

inline constexpr char kDigitPairs[201] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536"
    "37383940414243444546474849505152535455565758596061626364656667686970717273"
    "7475767778798081828384858687888990919293949596979899";

// Writes exactly 2 * pairs digits of x (x < 100^pairs) ending just before
// end; returns the new start.
inline char* WritePairs(uint32_t x, int pairs, char* end) {
  for (int i = 0; i < pairs; ++i) {
    end -= 2;
    memcpy(end, kDigitPairs + 2 * (x % 100), 2);
    x /= 100;
  }
  return end;
}

// Writes x without leading zeros ending just before end.
inline char* WriteUnpadded(uint64_t x, char* end) {
  // Peel off eight digits at a time so the rest is 32-bit arithmetic, which
  // stays cheap on 32-bit targets.
  while (x >= kTenTo8) {
    end = WritePairs(static_cast<uint32_t>(x % kTenTo8), 4, end);
    x /= kTenTo8;
  }
  uint32_t y = static_cast<uint32_t>(x);
  while (y >= 100) {
    end = WritePairs(y % 100, 1, end);
    y /= 100;
  }
  if (y >= 10) return WritePairs(y, 1, end);
  *--end = static_cast<char>('0' + y);
  return end;
}

// Writes exactly 19 digits of x < 10^19 ending just before end.
inline char* WriteNineteen(uint64_t x, char* end) {
  end = WritePairs(static_cast<uint32_t>(x % kTenTo8), 4, end);
  x /= kTenTo8;
  end = WritePairs(static_cast<uint32_t>(x % kTenTo8), 4, end);
  const uint32_t top = static_cast<uint32_t>(x / kTenTo8);  // < 1000
  end = WritePairs(top % 100, 1, end);
  *--end = static_cast<char>('0' + top / 100);
  return end;
}

constexpr bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

constexpr bool IsDigit(char c) {
  return static_cast<unsigned char>(c) - unsigned{'0'} < 10;
}

constexpr uint64_t DigitOf(char c) {
  return static_cast<unsigned char>(c) - uint64_t{'0'};
}

inline const char* SkipSpace(const char* p) {
  while (IsSpace(*p)) ++p;
  return p;
}

// The value of the 8 digits at p (known to be digits, so the read stays
// inside the text), combining pairs, then quads, then halves in parallel.
inline uint64_t EightDigits(const char* p) {
  uint64_t x;
  memcpy(&x, p, 8);  // p[0] is the least significant byte
  x -= 0x3030303030303030u;
  x = (x * 10 + (x >> 8)) & 0x00FF00FF00FF00FFu;
  x = (x * 100 + (x >> 16)) & 0x0000FFFF0000FFFFu;
  return (x * 10000 + (x >> 32)) & 0xFFFFFFFFu;
}

// The value of the n <= 19 digits at p.
inline uint64_t Digits(const char* p, int n) {
  uint64_t x = 0;
  for (; n >= 8; n -= 8, p += 8) x = x * 100000000 + EightDigits(p);
  for (; n > 0; --n, ++p) x = x * 10 + DigitOf(*p);
  return x;
}

}  // namespace internal

// The longest text Format writes: '-' and 39 digits.
constexpr int kMaxTextLength = 40;

// Writes '-' for a negative value, then the digits of its magnitude, into
// text (kMaxTextLength bytes, no terminator); returns the count. Only the
// returned count of bytes is written.
template <class T>
inline int Format(T value, char* text) {
  using internal::kTenTo19;
  char buffer[kMaxTextLength];
  char* const end = buffer + kMaxTextLength;
  char* p = end;
  const bool negative = IsNegative(value);
  const T magnitude = negative ? -value : value;
  const uint64_t high = magnitude.high();
  const uint64_t low = magnitude.low();
  if (high == 0) {
    p = internal::WriteUnpadded(low, p);
  } else {
    // Split into base-10^19 chunks. The magnitude is at most 2^127, so
    // high < 10^19 and the quotient by 10^19 fits 64 bits.
    uint64_t chunk0 = 0;
    const uint64_t rest = internal::DivideByTenTo19<T>(high, low, &chunk0);
    p = internal::WriteNineteen(chunk0, p);
    if (rest < kTenTo19) {
      p = internal::WriteUnpadded(rest, p);
    } else {
      p = internal::WriteNineteen(rest % kTenTo19, p);
      p = internal::WriteUnpadded(rest / kTenTo19, p);
    }
  }
  if (negative) *--p = '-';
  const int count = static_cast<int>(end - p);
  memcpy(text, p, static_cast<size_t>(count));
  return count;
}

// Reads integer text: white space, an optional sign, white space, then the
// longest run of digits. Returns true when there were digits and their
// value fits the range. *value always receives a value: 0 without digits;
// out of range, the low 128 bits of the digits (up to the first one at which
// the number reaches 2^128) with no sign applied.
template <class T>
inline bool Parse(const char* text, T* value) {
  using internal::IsDigit;
  const char* p = internal::SkipSpace(text);
  bool negative = false;
  if (*p == '-' || *p == '+') {
    negative = *p == '-';
    p = internal::SkipSpace(p + 1);
  }
  if (!IsDigit(*p)) {
    *value = T();
    return false;
  }
  while (*p == '0') ++p;

  // Digits past the 40th never count: by then the number has reached 2^128.
  // Four at a time keeps the loop overhead down; && never reads past a
  // non-digit, so the scan stays inside the text.
  int length = 0;
  while (length < 36 && IsDigit(p[length]) && IsDigit(p[length + 1]) &&
         IsDigit(p[length + 2]) && IsDigit(p[length + 3])) {
    length += 4;
  }
  while (length < 40 && IsDigit(p[length])) ++length;
  T magnitude;
  if (length <= 19) {
    magnitude = T(0, internal::Digits(p, length));
  } else {
    // The first 38 digits stay below 10^38 < 2^128: two 19-digit chunks.
    const int head = length <= 38 ? length - 19 : 19;
    const uint64_t low_chunk = internal::Digits(p + head, 19);
    uint64_t high = 0;
    const uint64_t low =
        T::MulWide(internal::Digits(p, head), internal::kTenTo19, &high) +
        low_chunk;
    magnitude = T(high + (low < low_chunk ? 1 : 0), low);
    // The 39th digit may reach 2^128; a 40th always does (the number is
    // then at least 10^39).
    for (int i = 38; i < length; ++i) {
      uint64_t carry = 0;
      const uint64_t times_ten = T::MulWide(magnitude.low(), 10, &carry);
      const uint64_t new_low = times_ten + internal::DigitOf(p[i]);
      carry += new_low < times_ten ? 1 : 0;
      uint64_t overflow = 0;
      const uint64_t high_times_ten =
          T::MulWide(magnitude.high(), 10, &overflow);
      const uint64_t new_high = high_times_ten + carry;
      if (new_high < high_times_ten) overflow = 1;
      magnitude = T(new_high, new_low);
      if (overflow != 0) {
        *value = magnitude;
        return false;
      }
    }
  }

  const T min = MinValue<T>();
  const bool in_range =
      negative ? !UnsignedLess(min, magnitude) : UnsignedLess(magnitude, min);
  *value = in_range && negative ? -magnitude : magnitude;
  return in_range;
}

}  // namespace numvale::integer

#endif  // NUMVALE_SRC_INTEGER_INT128_H_
