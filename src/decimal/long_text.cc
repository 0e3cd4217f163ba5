// The short form of a long decimal text (see long_text.h).
//
// The syntax checked is decNumberFromString's, so that a text breaks it here
// exactly when it would break it there. A number's short form keeps the sign,
// the first 35 significant digits, one sticky digit for all the others and
// the exponent that keeps the value; decNumber rounds such a coefficient to
// 34 digits exactly as the whole one: its rounding looks only at the first
// digit dropped and at whether any digit after it is nonzero, and a
// subnormal result is rounded again from those 34 digits and that residue.
#include "decimal/long_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "decimal/decnumber.h"
#include "decimal/special_text.h"
#include "wide/digits.h"

namespace numvale::decimal {
namespace {

// The digits of a decimal128 coefficient and the digit that decides their
// rounding.
constexpr std::size_t kKeptDigits = DECIMAL128_Pmax + 1;

// Beyond this exponent (either sign) a coefficient of up to 36 digits
// overflows, or underflows to zero, under the decimal128 context (exponents
// -6176 .. 6111), with the same result and conditions as at any farther
// one, and a zero is clamped alike; decNumber's int sums on it stay small.
constexpr std::int64_t kFarExponent = 1000000;

// A written exponent is counted up to this size. Past it, no number of
// digits or length of fraction that fits in memory (under 2^60 characters)
// brings the value back within kFarExponent, and the sums below stay within
// 64 bits.
constexpr std::int64_t kExponentCap = 1000000000000000000;

// decNumber reads the empty text as a syntax error, like every other text
// that breaks the syntax, and gives all of them the same NaN and status.
constexpr char kSyntaxError[] = "";

using wide::IsDigit;

// Runs of digits are scanned a register's width of bytes at a time (eight
// on 64-bit targets, four on 32-bit ones, where a 64-bit word takes two
// registers); bytes are tested one by one only at a run's end.
using Word = std::uintptr_t;

// The word whose every byte is byte.
constexpr Word EveryByte(unsigned char byte) {
  return static_cast<Word>(~Word{0}) / 0xFF * byte;
}

constexpr Word kZeros = EveryByte('0');
constexpr std::size_t kWordBytes = sizeof(Word);

Word LoadWord(const char* c) {
  Word word;
  std::memcpy(&word, c, sizeof word);
  return word;
}

// Every byte of word is '0' .. '9': its high half 3, and adding 6 does not
// carry it into 4.
bool AllDigits(Word word) {
  constexpr Word kHighHalves = EveryByte(0xF0);
  return ((word & kHighHalves) |
          (((word + EveryByte(0x06)) & kHighHalves) >> 4)) == EveryByte(0x33);
}

// The characters a scan from c may read: those up to end where the text's
// end is known, else as many as it likes, the NUL stopping it.
template <bool kEndKnown>
std::size_t RoomTo(const char* c, const char* end) {
  if constexpr (kEndKnown) {
    return static_cast<std::size_t>(end - c);
  } else {
    return SIZE_MAX;
  }
}

// The first character at or after c that is not '0' (or end).
template <bool kEndKnown>
const char* SkipZeros(const char* c, const char* end) {
  if constexpr (kEndKnown) {
    while (static_cast<std::size_t>(end - c) >= kWordBytes &&
           LoadWord(c) == kZeros)
      c += kWordBytes;
    while (c < end && *c == '0') ++c;
  } else {
    while (*c == '0') ++c;
  }
  return c;
}

}  // namespace

// The one pass over the long part of a long text (see long_text.h): two
// words a turn keep two tests in flight. Where the text's end is not known,
// a word is read only once the bytes before its last are seen not to be the
// NUL, so that no byte past the text is read; the last may be, and fails the
// word's test.
template <bool kEndKnown>
const char* SkipDigitsNotingNonzero(const char* c, std::size_t room,
                                    bool* nonzero) {
  const auto within_text = [](const char* word) {
    if constexpr (!kEndKnown) {
      for (std::size_t i = 0; i < kWordBytes - 1; ++i) {
        if (word[i] == '\0') return false;
      }
    }
    return true;
  };
  Word differences = 0;
  for (; room >= 2 * kWordBytes && within_text(c); room -= 2 * kWordBytes) {
    const Word first = LoadWord(c);
    if (!AllDigits(first) || !within_text(c + kWordBytes)) break;
    const Word second = LoadWord(c + kWordBytes);
    if (!AllDigits(second)) break;
    differences |= (first ^ kZeros) | (second ^ kZeros);
    c += 2 * kWordBytes;
  }
  if (room >= kWordBytes && within_text(c) && AllDigits(LoadWord(c))) {
    differences |= LoadWord(c) ^ kZeros;
    c += kWordBytes;
    room -= kWordBytes;
  }
  for (; room != 0 && IsDigit(*c); ++c, --room) {
    differences |= static_cast<unsigned char>(*c ^ '0');
  }
  *nonzero |= differences != 0;
  return c;
}

template const char* SkipDigitsNotingNonzero<true>(const char*, std::size_t,
                                                   bool*);
template const char* SkipDigitsNotingNonzero<false>(const char*, std::size_t,
                                                    bool*);

namespace {

// The end of the digits at c, but of no more than count of them (or end).
template <bool kEndKnown>
const char* SkipAtMostDigits(const char* c, const char* end,
                             std::size_t count) {
  bool ignored = false;
  return SkipDigitsNotingNonzero<kEndKnown>(
      c, std::min(RoomTo<kEndKnown>(c, end), count), &ignored);
}

class Writer {
 public:
  explicit Writer(ShortText* room) : start_(room->chars), end_(room->chars) {}

  void Put(char c) { *end_++ = c; }

  void Put(const char* s, std::size_t count) {
    end_ = std::copy(s, s + count, end_);
  }

  void PutInteger(std::int64_t value) {
    if (value < 0) Put('-');
    char digits[20];
    std::size_t count = 0;
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                        : static_cast<std::uint64_t>(value);
    do {
      digits[count++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0) Put(digits[--count]);
  }

  const char* Finish() {
    *end_ = '\0';
    return start_;
  }

 private:
  char* start_;
  char* end_;
};

// A NaN as the special reader reads it (infinities are written in at most
// nine characters, so none comes here); any other text that starts with a
// letter breaks the syntax.
const char* ShortenSpecial(const char* text, ShortText* room) {
  SpecialText special;
  if (!ReadSpecialText(text, &special)) return kSyntaxError;
  Writer out(room);
  if (special.negative) out.Put('-');
  if (special.kind == 'S') out.Put('s');
  out.Put("NaN", 3);
  out.Put(special.payload, static_cast<std::size_t>(special.count));
  return out.Finish();
}

// The end of the digits at c (or end), noting in *nonzero whether one is
// not 0: a long text's long runs. glibc's strspn for x86-64 tests 16 bytes
// an instruction, several times as fast as the word scan.
template <bool kEndKnown>
const char* SkipRunNotingNonzero(const char* c, const char* end,
                                 bool* nonzero) {
#if defined(__x86_64__) && defined(__GLIBC__)
  if constexpr (kEndKnown) {  // the NUL at end stops both
    const char* const run_end = c + std::strspn(c, "0123456789");
    *nonzero |= c + std::strspn(c, "0") < run_end;
    return run_end;
  }
#endif
  return SkipDigitsNotingNonzero<kEndKnown>(c, RoomTo<kEndKnown>(c, end),
                                            nonzero);
}

// The short form of a long text. With kEndKnown, end is its NUL; without,
// the scans find the NUL themselves and end is not read.
template <bool kEndKnown>
const char* ShortenText(const char* text, [[maybe_unused]] const char* end,
                        ShortText* room) {
  const char* c = text;
  const bool negative = *c == '-';
  if (*c == '+' || *c == '-') ++c;
  if (!IsDigit(*c) && *c != '.') return ShortenSpecial(text, room);

  // The digits before and after the full stop; digits after it lower the
  // exponent. The significant digits (from the first nonzero one) lie in
  // those two runs: the first kKeptDigits are kept, the others only noted
  // when nonzero.
  bool sticky = false;
  const char* const whole = c;
  const char* const first = SkipZeros<kEndKnown>(whole, end);
  const char* const first_kept_end =
      SkipAtMostDigits<kEndKnown>(first, end, kKeptDigits);
  const char* const whole_end =
      SkipRunNotingNonzero<kEndKnown>(first_kept_end, end, &sticky);
  const std::size_t first_count = static_cast<std::size_t>(whole_end - first);
  const std::size_t kept_first = std::min(first_count, kKeptDigits);

  const char* fraction = whole_end;
  const char* second = whole_end;
  const char* fraction_end = whole_end;
  std::size_t kept_second = 0;
  if (*whole_end == '.') {
    fraction = whole_end + 1;
    second = first_count == 0 ? SkipZeros<kEndKnown>(fraction, end) : fraction;
    const char* const second_kept_end =
        SkipAtMostDigits<kEndKnown>(second, end, kKeptDigits - kept_first);
    fraction_end =
        SkipRunNotingNonzero<kEndKnown>(second_kept_end, end, &sticky);
    kept_second = static_cast<std::size_t>(second_kept_end - second);
  }
  if (whole_end == whole && fraction_end == fraction) return kSyntaxError;
  c = fraction_end;

  const std::uint64_t significant =
      first_count + static_cast<std::size_t>(fraction_end - second);
  char kept[kKeptDigits];
  std::copy(first, first + kept_first, kept);
  std::copy(second, second + kept_second, kept + kept_first);
  const std::uint64_t fraction_digits =
      static_cast<std::uint64_t>(fraction_end - fraction);

  std::int64_t exponent = 0;
  if (*c == 'e' || *c == 'E') {
    ++c;
    const bool negative_exponent = *c == '-';
    if (*c == '+' || *c == '-') ++c;
    if (!IsDigit(*c)) return kSyntaxError;
    c = SkipZeros<kEndKnown>(c, end);
    const char* const exponent_end =
        SkipAtMostDigits<kEndKnown>(c, end, SIZE_MAX);
    // Up to 18 digits are below kExponentCap; more are at least that.
    if (exponent_end - c > 18) {
      exponent = kExponentCap;
    } else {
      for (; c < exponent_end; ++c) exponent = exponent * 10 + (*c - '0');
    }
    c = exponent_end;
    if (negative_exponent) exponent = -exponent;
  }
  if (*c != '\0') return kSyntaxError;

  Writer out(room);
  if (negative) out.Put('-');
  if (significant == 0) {
    out.Put('0');
  } else if (significant <= kKeptDigits) {
    out.Put(kept, static_cast<std::size_t>(significant));
  } else {
    out.Put(kept, kKeptDigits);
    out.Put(sticky ? '1' : '0');
    exponent += static_cast<std::int64_t>(significant - kKeptDigits - 1);
  }
  exponent -= static_cast<std::int64_t>(fraction_digits);
  out.Put('E');
  out.PutInteger(std::clamp(exponent, -kFarExponent, kFarExponent));
  return out.Finish();
}

}  // namespace

const char* ShortenLongText(const char* text, ShortText* room) {
  // strnlen reads no further than the NUL, nor past the bound.
  if (strnlen(text, kDirectTextLength + 1) <= kDirectTextLength) return text;
#ifdef _WIN32
  // msvcrt's strlen reads a byte at a time, at about the cost of the scan
  // itself: the one scan finds the end as it goes.
  return ShortenText<false>(text, nullptr, room);
#else
  return ShortenText<true>(text, text + std::strlen(text), room);
#endif
}

}  // namespace numvale::decimal
