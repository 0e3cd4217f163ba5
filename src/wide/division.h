// Division of multi-word unsigned numbers without the compiler's library
// routines (__udivdi3 and its kin on 32-bit targets, __udivti3 on 64-bit
// ones): every quotient word comes from one 2-by-1 word division, which is
// the processor's instruction where it has one (divl on i686, divq on
// x86-64) and a plain division of a double word where that is one
// instruction (every 64-bit target dividing 64 by 32 bits).
//
// `Word` is the word the long division works in: 64 bits on x86-64, whose
// divq divides 128 by 64 bits, and 32 bits everywhere else. Multi-word
// numbers are least significant word first.
#ifndef NUMVALE_SRC_WIDE_DIVISION_H_
#define NUMVALE_SRC_WIDE_DIVISION_H_

#include <assert.h>
#include <stddef.h>
#include <stdint.h>

#include "wide/uint128.h"

namespace numvale::wide {

// True where a 64-bit division is one instruction, not a library call.
inline constexpr bool kNativeDivide64 = UINTPTR_MAX > 0xFFFFFFFFu;

// (high:low) / divisor with high < divisor, so that the quotient fits a
// word; the remainder goes to *remainder.
inline uint32_t DivideTwoByOne(uint32_t high, uint32_t low, uint32_t divisor,
                               uint32_t* remainder) {
  assert(high < divisor);
#if defined(__i386__) && defined(__GNUC__)
  // The compiler would call __udivdi3 for the 64-bit dividend.
  uint32_t quotient;
  __asm__("divl %4"
          : "=a"(quotient), "=d"(*remainder)
          : "a"(low), "d"(high), "rm"(divisor));
  return quotient;
#else
  static_assert(kNativeDivide64, "a 32-bit target other than i686");
  const uint64_t part = static_cast<uint64_t>(high) << 32 | low;
  const uint64_t quotient = part / divisor;
  *remainder = static_cast<uint32_t>(part - quotient * divisor);
  return static_cast<uint32_t>(quotient);
#endif
}

#ifdef __SIZEOF_INT128__
inline uint64_t DivideTwoByOne(uint64_t high, uint64_t low, uint64_t divisor,
                               uint64_t* remainder) {
  assert(high < divisor);
#if defined(__x86_64__)
  // The compiler emits divq only for a quotient it can prove to fit 64
  // bits, and calls __udivti3 otherwise.
  uint64_t quotient;
  __asm__("divq %4"
          : "=a"(quotient), "=d"(*remainder)
          : "a"(low), "d"(high), "rm"(divisor));
  return quotient;
#else
  // A call of __udivti3: the library divides in 32-bit words here (see
  // `Word`), and only the tests of 64-bit words come this way.
  using Double = NativeU128;
  const Double part = static_cast<Double>(high) << 64 | low;
  const uint64_t quotient = static_cast<uint64_t>(part / divisor);
  *remainder = low - quotient * divisor;
  return quotient;
#endif
}
#endif

template <typename W>
struct WordTraits;

template <>
struct WordTraits<uint32_t> {
  using Double = uint64_t;
  static int LeadingZeros(uint32_t w) { return __builtin_clz(w); }
};

#ifdef __SIZEOF_INT128__
template <>
struct WordTraits<uint64_t> {
  using Double = NativeU128;
  static int LeadingZeros(uint64_t w) { return __builtin_clzll(w); }
};
#endif

#if defined(__x86_64__)
using Word = uint64_t;
#else
using Word = uint32_t;
#endif

// The largest operands the callers divide: a dividend of 256 bits, a
// divisor of 128.
template <typename W>
inline constexpr int kMaxDividendWords = static_cast<int>(32 / sizeof(W));
template <typename W>
inline constexpr int kMaxDivisorWords = static_cast<int>(16 / sizeof(W));

// u (n words) / v by one word, v != 0: the quotient's n words to q, and
// returns the remainder. Schoolbook division, most significant word first;
// each step's remainder is below v, as DivideTwoByOne needs.
template <typename W>
inline W ShortDivide(const W* u, int n, W v, W* q) {
  W rest = 0;
  for (int i = n - 1; i >= 0; --i) q[i] = DivideTwoByOne(rest, u[i], v, &rest);
  return rest;
}

// (high:low) / divisor with high < divisor, so that the quotient fits 64
// bits: ShortDivide's steps over the two words of low, from high on. A
// form of its own on scalars because GCC kept ShortDivide's arrays in
// memory even for a constant count of four words, and under a stack
// protector then guards the frame of every function they end up in.
inline uint64_t DivideThreeByOne(uint32_t high, uint64_t low, uint32_t divisor,
                                 uint32_t* remainder) {
  uint32_t rest;
  const uint32_t quotient_high =
      DivideTwoByOne(high, static_cast<uint32_t>(low >> 32), divisor, &rest);
  const uint32_t quotient_low =
      DivideTwoByOne(rest, static_cast<uint32_t>(low), divisor, remainder);
  return static_cast<uint64_t>(quotient_high) << 32 | quotient_low;
}

// Knuth's algorithm D (The Art of Computer Programming, vol. 2, 4.3.1):
// u (n words) / v (m words), 2 <= m <= n, with v[m - 1] != 0. The n - m + 1
// quotient words go to q and the m remainder words to r.
template <typename W>
inline void DivideWords(const W* u, int n, const W* v, int m, W* q, W* r) {
  using Double = typename WordTraits<W>::Double;
  constexpr int kBits = 8 * static_cast<int>(sizeof(W));
  constexpr Double kBase = Double{1} << kBits;
  assert(2 <= m && m <= n);
  assert(n <= kMaxDividendWords<W> && m <= kMaxDivisorWords<W>);
  assert(v[m - 1] != 0);

  /* D1: normalize */
  // Shift both so that the divisor's top word has its top bit set; u gains
  // a word. A shift of 0 is its own case: a word shifted by kBits is
  // undefined.
  const int s = WordTraits<W>::LeadingZeros(v[m - 1]);
  const auto shifted = [s](W high, W low) {
    return s == 0 ? high : static_cast<W>(high << s | low >> (kBits - s));
  };
  W vn[kMaxDivisorWords<W>], un[kMaxDividendWords<W> + 1];
  for (int i = m - 1; i > 0; --i) vn[i] = shifted(v[i], v[i - 1]);
  vn[0] = static_cast<W>(v[0] << s);
  un[n] = shifted(0, u[n - 1]);
  for (int i = n - 1; i > 0; --i) un[i] = shifted(u[i], u[i - 1]);
  un[0] = static_cast<W>(u[0] << s);
  assert((vn[m - 1] >> (kBits - 1)) != 0);

  /* D2: loop over the quotient words, most significant first */
  for (int j = n - m; j >= 0; --j) {
    /* D3: estimate the quotient word */
    // From the window's top two words by the divisor's top word. The
    // window's top word is at most the divisor's (the window is below
    // base * v); equal ones give base - 1, whose estimate the 2-by-1
    // division could not hold. Normalization makes the estimate at most
    // two too large; the test against the next words takes off all of
    // that for a two-word divisor, all but at most one otherwise.
    Double estimate, rest;
    if (un[j + m] >= vn[m - 1]) {
      estimate = kBase - 1;
      rest = (static_cast<Double>(un[j + m]) << kBits | un[j + m - 1]) -
             estimate * vn[m - 1];
    } else {
      W word_rest;
      estimate =
          DivideTwoByOne(un[j + m], un[j + m - 1], vn[m - 1], &word_rest);
      rest = word_rest;
    }
    while (rest < kBase &&
           estimate * vn[m - 2] > (rest << kBits | un[j + m - 2])) {
      --estimate;
      rest += vn[m - 1];
    }

    /* D4: multiply and subtract */
    // un[j .. j + m] -= estimate * vn
    W carry = 0, borrow = 0;
    for (int i = 0; i < m; ++i) {
      const Double product = estimate * vn[i] + carry;
      carry = static_cast<W>(product >> kBits);
      const W low = static_cast<W>(product);
      const W difference = static_cast<W>(un[i + j] - low - borrow);
      borrow = (un[i + j] < low || (un[i + j] == low && borrow != 0)) ? 1 : 0;
      un[i + j] = difference;
    }
    const bool negative =
        un[j + m] < carry || (un[j + m] == carry && borrow != 0);
    un[j + m] = static_cast<W>(un[j + m] - carry - borrow);

    /* D5: test the remainder */
    if (negative) {
      /* D6: add back */
      // The estimate was still one too large (rare, and only for divisors
      // of three words or more).
      --estimate;
      W sum_carry = 0;
      for (int i = 0; i < m; ++i) {
        const Double sum = static_cast<Double>(un[i + j]) + vn[i] + sum_carry;
        un[i + j] = static_cast<W>(sum);
        sum_carry = static_cast<W>(sum >> kBits);
      }
      un[j + m] = static_cast<W>(un[j + m] + sum_carry);
    }
    q[j] = static_cast<W>(estimate);
    /* D7: loop on j */
  }

  /* D8: unnormalize the remainder */
  for (int i = 0; i < m; ++i) {
    r[i] =
        s == 0 ? un[i] : static_cast<W>(un[i] >> s | un[i + 1] << (kBits - s));
  }
}

// A 128-bit value as words of the division, and back.
inline void ToWords(U128 x, uint32_t* words) {
  words[0] = static_cast<uint32_t>(x.lo);
  words[1] = static_cast<uint32_t>(x.lo >> 32);
  words[2] = static_cast<uint32_t>(x.hi);
  words[3] = static_cast<uint32_t>(x.hi >> 32);
}

inline void ToWords(U128 x, uint64_t* words) {
  words[0] = x.lo;
  words[1] = x.hi;
}

inline U128 FromWords(const uint32_t* words) {
  return {static_cast<uint64_t>(words[1]) << 32 | words[0],
          static_cast<uint64_t>(words[3]) << 32 | words[2]};
}

inline U128 FromWords(const uint64_t* words) { return {words[0], words[1]}; }

// The count of words up to the last nonzero one, at least 1.
template <typename W>
inline int UsedWords(const W* words, int count) {
  while (count > 1 && words[count - 1] == 0) --count;
  return count;
}

// a / divisor and the remainder, for divisors below 2^32: four steps of
// 64 by 32 bits, which compilers for 64-bit targets turn into
// multiplications for a constant divisor.
inline U128 DivSmall(U128 a, uint32_t divisor, uint32_t* remainder) {
  // All four steps, zero words too: unrolled, they cost less than a loop
  // that skips the zero ones, even where each is a division instruction.
  uint32_t rest;
  const uint64_t high = DivideThreeByOne(0, a.hi, divisor, &rest);
  return {DivideThreeByOne(rest, a.lo, divisor, remainder), high};
}

// n / d and the remainder, d != 0, in 32-bit steps: a divisor of one word
// takes two division instructions; a longer one, whose quotient fits one
// word, takes one: the quotient of n / 2 by the divisor's top word,
// normalized, undone by the normalization, is the quotient or one more
// than it after one decrement (Hacker's Delight, 9-5).
inline uint64_t Divide64InWords(uint64_t n, uint64_t d, uint64_t* remainder) {
  const uint32_t d_high = static_cast<uint32_t>(d >> 32);
  if (d_high == 0) {
    uint32_t rest;
    const uint64_t quotient =
        DivideThreeByOne(0, n, static_cast<uint32_t>(d), &rest);
    *remainder = rest;
    return quotient;
  }
  const int s = __builtin_clz(d_high);  // 0 .. 31
  const uint32_t top = static_cast<uint32_t>((d << s) >> 32);
  const uint64_t half = n >> 1;  // its top word is below top's 2^31
  uint32_t unused;
  uint32_t quotient =
      DivideTwoByOne(static_cast<uint32_t>(half >> 32),
                     static_cast<uint32_t>(half), top, &unused) >>
      (31 - s);
  if (quotient != 0) --quotient;
  uint64_t rest = n - uint64_t{quotient} * d;
  if (rest >= d) {
    ++quotient;
    rest -= d;
  }
  *remainder = rest;
  return quotient;
}

// n / d and the remainder, d != 0: one instruction on 64-bit targets.
inline uint64_t Divide64(uint64_t n, uint64_t d, uint64_t* remainder) {
  if constexpr (kNativeDivide64) {
    const uint64_t quotient = n / d;
    *remainder = n - quotient * d;
    return quotient;
  } else {
    return Divide64InWords(n, d, remainder);
  }
}

// x / divisor and the remainder, for divisors below 2^32.
inline uint64_t DivSmall(uint64_t x, uint32_t divisor, uint32_t* remainder) {
  uint64_t rest;
  const uint64_t quotient = Divide64(x, divisor, &rest);
  *remainder = static_cast<uint32_t>(rest);
  return quotient;
}

#if defined(__x86_64__)
// dividend / divisor and dividend % divisor, divisor != 0, in the
// compiler's 128-bit type: its comparison and subtraction take no branch
// and its values stay in register pairs, where on U128 each comparison
// was a branch per word and the operands went through the stack. At most
// two divq either way.
inline void DivMod(NativeU128 dividend, NativeU128 divisor,
                   NativeU128* quotient, NativeU128* remainder) {
  const uint64_t dividend_high = static_cast<uint64_t>(dividend >> 64);
  const uint64_t dividend_low = static_cast<uint64_t>(dividend);
  const uint64_t divisor_high = static_cast<uint64_t>(divisor >> 64);
  const uint64_t divisor_low = static_cast<uint64_t>(divisor);
  if (divisor_high != 0) {
    // A quotient of one word: Divide64InWords' method at twice the width,
    // one divq and one correction, where algorithm D takes more.
    const int s = __builtin_clzll(divisor_high);  // 0 .. 63
    // The divisor's top 64 bits, normalized, from the words the branch
    // tested: a 128-bit shift made GCC store them and divide by a copy.
    const uint64_t top = divisor_high << s | (divisor_low >> 1) >> (63 - s);
    const NativeU128 half = dividend >> 1;  // its top word is below top's 2^63
    uint64_t unused;
    uint64_t q = DivideTwoByOne(static_cast<uint64_t>(half >> 64),
                                static_cast<uint64_t>(half), top, &unused) >>
                 (63 - s);
    if (q != 0) --q;
    NativeU128 rest = dividend - NativeU128{q} * divisor;
    if (rest >= divisor) {
      ++q;
      rest -= divisor;
    }
    *quotient = q;
    *remainder = rest;
    return;
  }
  if (dividend_high == 0) {
    *quotient = dividend_low / divisor_low;
    *remainder = dividend_low % divisor_low;
    return;
  }
  // Long division by one word; its first step only where the high word is
  // not already below the divisor.
  uint64_t quotient_high = 0, rest = dividend_high;
  if (dividend_high >= divisor_low) {
    quotient_high = dividend_high / divisor_low;
    rest = dividend_high % divisor_low;
  }
  const uint64_t quotient_low =
      DivideTwoByOne(rest, dividend_low, divisor_low, &rest);
  *quotient = NativeU128{quotient_high} << 64 | quotient_low;
  *remainder = rest;
}

inline void DivMod(U128 dividend, U128 divisor, U128* quotient,
                   U128* remainder) {
  NativeU128 q, r;
  DivMod(NativeU128{dividend.hi} << 64 | dividend.lo,
         NativeU128{divisor.hi} << 64 | divisor.lo, &q, &r);
  *quotient = U128{static_cast<uint64_t>(q), static_cast<uint64_t>(q >> 64)};
  *remainder = U128{static_cast<uint64_t>(r), static_cast<uint64_t>(r >> 64)};
}
// The continuation form of DivMod (see the other targets' below), here a
// wrapper: everything stays in registers. N is U128 or NativeU128.
template <typename N, typename Finish>
inline auto DivMod(N dividend, N divisor, Finish finish) {
  N quotient, remainder;
  DivMod(dividend, divisor, &quotient, &remainder);
  return finish(quotient, remainder);
}
#else
// DivMod's division by a divisor of kDivisorWords words (2 .. 4),
// dividend >= divisor: algorithm D on word arrays, out of line, so that
// the arrays stay out of the frames of DivMod's callers. A function for
// each count, over all four of the dividend's words (zero leading ones
// give zero quotient words), so that the compiler knows the counts and
// unrolls the loops over the divisor: with counts known only at run time
// this was up to a sixth slower than the division inlined in the caller
// had been. Flattened, so that GCC counts the division as the function's
// own size: as ordinary inlining, the three copies left calls in the
// decimal arithmetic that link-time optimisation had inlined before,
// seemingly by using up its allowance for growth.
template <int kDivisorWords, typename Finish>
[[gnu::noinline, gnu::flatten]] auto DivModByWords(U128 dividend, U128 divisor,
                                                   Finish finish) {
  // Of type size_t: an int bound in a template draws a false warning
  // from GCC's -Wsign-conversion.
  constexpr size_t kWords = sizeof(U128) / sizeof(Word);
  Word u[kWords], v[kWords], q[kWords] = {}, r[kWords] = {};
  ToWords(dividend, u);
  ToWords(divisor, v);
  DivideWords(u, static_cast<int>(kWords), v, kDivisorWords, q, r);
  return finish(FromWords(q), FromWords(r));
}

// dividend / divisor and dividend % divisor, divisor != 0, handed to
// finish(quotient, remainder), whose result is returned. Operands of 64
// bits and divisors of one word divide in registers. The results are
// handed on rather than stored through pointers: a pointer into the
// caller's frame, passed to DivModByWords, would keep the caller's values
// in memory and under a stack protector guard its frame on every call.
template <typename Finish>
inline auto DivMod(U128 dividend, U128 divisor, Finish finish) {
  if (dividend < divisor) return finish(U128{0, 0}, dividend);
  if ((dividend.hi | divisor.hi) == 0) {
    uint64_t rest;
    const uint64_t quotient = Divide64(dividend.lo, divisor.lo, &rest);
    return finish(U128{quotient, 0}, U128{rest, 0});
  }
  if ((divisor.hi | divisor.lo >> 32) == 0) {
    // Long division by one word: the dividend's high half by a 64-bit
    // division, then the two words of its low half.
    const uint32_t word = static_cast<uint32_t>(divisor.lo);
    uint64_t high_rest;
    const uint64_t high = Divide64(dividend.hi, word, &high_rest);
    uint32_t rest;
    const uint64_t low = DivideThreeByOne(static_cast<uint32_t>(high_rest),
                                          dividend.lo, word, &rest);
    return finish(U128{low, high}, U128{rest, 0});
  }
  if ((divisor.hi >> 32) != 0) {
    return DivModByWords<4>(dividend, divisor, finish);
  }
  if (divisor.hi != 0) return DivModByWords<3>(dividend, divisor, finish);
  return DivModByWords<2>(dividend, divisor, finish);
}

#ifdef __SIZEOF_INT128__
template <typename Finish>
inline auto DivMod(NativeU128 dividend, NativeU128 divisor, Finish finish) {
  return DivMod(U128{static_cast<uint64_t>(dividend),
                     static_cast<uint64_t>(dividend >> 64)},
                U128{static_cast<uint64_t>(divisor),
                     static_cast<uint64_t>(divisor >> 64)},
                [finish](U128 quotient, U128 remainder) {
                  return finish(NativeU128{quotient.hi} << 64 | quotient.lo,
                                NativeU128{remainder.hi} << 64 | remainder.lo);
                });
}
#endif
#endif

}  // namespace numvale::wide

#endif  // NUMVALE_SRC_WIDE_DIVISION_H_
