#include "operands.h"

#include <random>

#include "decnumber_oracle.h"
#include "harness.h"

namespace numvale::bench {
namespace {

// Draws from a fixed-seed engine with plain modulo reduction: the standard
// distributions may differ between standard libraries, the engine does not.
class Draw {
 public:
  explicit Draw(uint64_t seed) : engine_(seed) {}
  int64_t Between(int64_t low, int64_t high) {
    // Both ends are included. high must not be below low, and the span must fit in int64_t: 0 ..
    // UINT32_MAX gives 2^32, which does.
    return low + static_cast<int64_t>(engine_() %
                                      static_cast<uint64_t>(high - low + 1));
  }
  bool OneIn(int64_t n) { return Between(1, n) == 1; }
  std::string Digits(int64_t count) {
    // The first digit is 1 to 9, so the coefficient has exactly count significant digits. A count
    // below 1 still yields one digit.
    std::string digits(1, static_cast<char>('1' + Between(0, 8)));
    while (static_cast<int64_t>(digits.size()) < count) {
      digits += static_cast<char>('0' + Between(0, 9));
    }
    return digits;
  }

 private:
  std::mt19937_64 engine_;
};

// digits x 10^exponent, written with a full stop for exponents -k .. 0 and
// with an exponent otherwise.
std::string Text(bool negative, const std::string& digits, int64_t exponent) {
  std::string text = negative ? "-" : "";
  if (exponent > 0 || exponent < -40) {
    return text + digits + "E" + std::to_string(exponent);
  }
  const size_t fraction = static_cast<size_t>(-exponent);
  if (fraction == 0) return text + digits;
  // "12345" with exponent -2 splits into "123.45"; "5" with -3 has too few digits and is padded to
  // "0.005" below.
  if (digits.size() > fraction) {
    return text + digits.substr(0, digits.size() - fraction) + "." +
           digits.substr(digits.size() - fraction);
  }
  return text + "0." + std::string(fraction - digits.size(), '0') + digits;
}

// Business data: 1 to 7 digits, two decimals in three of four, one value in
// eight negative.
std::string Short(Draw& draw) {
  // The one draw in four that picks from -3 .. 0 can also hit -2, so about 13 values in 16 have
  // two decimals.
  const int64_t exponent = draw.OneIn(4) ? draw.Between(-3, 0) : -2;
  return Text(draw.OneIn(8), draw.Digits(draw.Between(1, 7)), exponent);
}

// A coefficient of `digits` digits at exponents low .. high.
std::string Wide(Draw& draw, int64_t digits, int64_t low, int64_t high) {
  return Text(draw.OneIn(2), draw.Digits(digits), draw.Between(low, high));
}

// Money-like amounts: 1 to 10^12 (every number of integer digits alike),
// 2 to 4 fraction digits, one in eight negative; a third of them sums of
// two to four such amounts, exact at the longest fraction among them.
std::string Money(Draw& draw) {
  const auto amount = [&draw](int64_t* scaled, int64_t* fraction) {
    const std::string whole = draw.Digits(draw.Between(1, 12));
    *fraction = draw.Between(2, 4);
    std::string digits = whole;
    for (int64_t i = 0; i < *fraction; ++i) {
      digits += static_cast<char>('0' + draw.Between(0, 9));
    }
    *scaled = std::stoll(digits) * (draw.OneIn(8) ? -1 : 1);
  };
  int64_t scaled, fraction;
  amount(&scaled, &fraction);
  if (draw.OneIn(3)) {
    // Ten-thousandths: below 4 * 10^16 in all.
    static const int64_t kScale[] = {1, 10, 100, 1000, 10000};
    int64_t total = scaled * kScale[4 - fraction], longest = fraction;
    for (int64_t terms = draw.Between(1, 3); terms > 0; --terms) {
      amount(&scaled, &fraction);
      total += scaled * kScale[4 - fraction];
      if (fraction > longest) longest = fraction;
    }
    scaled = total / kScale[4 - longest];
    fraction = longest;
  }
  const bool negative = scaled < 0;
  const std::string digits = std::to_string(negative ? -scaled : scaled);
  return Text(negative, digits, -fraction);
}

// Special values and the edges of the range, for a format of `digits`
// digits whose quantum exponents run from emin_q to emax_q: zeros of any
// exponent, infinities, quiet and signalling NaNs with and without
// payloads, subnormals, the largest finite values, and values whose
// exponent is clamped to emax_q as they are read.
std::string Special(Draw& draw, int64_t digits, int64_t emin_q,
                    int64_t emax_q) {
  const bool negative = draw.OneIn(2);
  const std::string sign = negative ? "-" : "";
  switch (draw.Between(0, 7)) {
    case 0:
      return Text(negative, "0", draw.Between(emin_q, emax_q));
    case 1:
      return sign + "Infinity";
    case 2:
      return sign + "NaN" +
             (draw.OneIn(2) ? draw.Digits(draw.Between(1, digits - 1)) : "");
    case 3:
      return sign + "sNaN" +
             (draw.OneIn(2) ? draw.Digits(draw.Between(1, digits - 1)) : "");
    case 4: {  // below the smallest normal value, 10^(emin_q + digits - 1)
      const int64_t count = draw.Between(1, digits - 1);
      return Wide(draw, count, emin_q, emin_q + digits - 1 - count);
    }
    case 5:
      return sign + std::string(static_cast<size_t>(digits), '9') + "E" +
             std::to_string(emax_q);
    case 6:  // the largest exponents with the full precision
      return Wide(draw, digits, emax_q - 2, emax_q);
    default: {  // clamped: fewer digits than the exponent leaves room for
      const int64_t count = draw.Between(1, digits - 1);
      return Wide(draw, count, emax_q + 1, emax_q + digits - count);
    }
  }
}

Decfloat34 Record(const std::string& text) {
  return decnumber::Read(text).record;
}

Decfloat16 Record64(const std::string& text) { return decnumber::Read64(text); }

// draw is taken by reference so that the engine moves on. With a copy, the second call for a set
// would repeat the first, and left and right operands would be equal.
template <typename Make>
std::vector<std::string> Texts(Draw& draw, Make make) {
  std::vector<std::string> texts;
  for (size_t i = 0; i < kSetSize; ++i) texts.push_back(make(draw));
  return texts;
}

template <typename Make>
DecimalSet MakeDecimalSet(std::string name, uint64_t seed, Make make) {
  Draw draw(seed);
  // Braced initialisers run left to right, so the left texts are all drawn before the right ones.
  DecimalSet set{std::move(name), Texts(draw, make), Texts(draw, make), {}, {}};
  for (size_t i = 0; i < kSetSize; ++i) {
    set.records.push_back(Record(set.texts[i]));
    set.other_records.push_back(Record(set.others[i]));
  }
  return set;
}

template <typename Make>
Decimal64Set MakeDecimal64Set(std::string name, uint64_t seed, Make make) {
  Draw draw(seed);
  Decimal64Set set{std::move(name), {}, {}};
  // Left and right draws alternate here, unlike in MakeDecimalSet.
  for (size_t i = 0; i < kSetSize; ++i) {
    set.records.push_back(Record64(make(draw)));
    set.other_records.push_back(Record64(make(draw)));
  }
  return set;
}

}  // namespace

std::vector<DecimalSet> DecimalSets() {
  return {
      MakeDecimalSet("r34", 1, [](Draw& d) { return Wide(d, 34, -6, 6); }),
      MakeDecimalSet("short", 2, Short),
      MakeDecimalSet("mixed", 9, Money),
      MakeDecimalSet("specials", 3,
                     [](Draw& d) { return Special(d, 34, -6176, 6111); }),
  };
}

std::vector<Decimal64Set> Decimal64Sets() {
  return {
      MakeDecimal64Set("r16", 4, [](Draw& d) { return Wide(d, 16, -6, 6); }),
      MakeDecimal64Set("short", 5, Short),
      MakeDecimal64Set("mixed", 10, Money),
      MakeDecimal64Set("specials", 6,
                       [](Draw& d) { return Special(d, 16, -398, 369); }),
  };
}

std::vector<std::string> LongTexts(size_t length, size_t count) {
  Draw draw(length);
  std::vector<std::string> texts;
  for (size_t i = 0; i < count; ++i) {
    std::string text = draw.Digits(static_cast<int64_t>(length));
    if (length >= 3) text[length / 2] = '.';
    texts.push_back(std::move(text));
  }
  return texts;
}

std::vector<UInt32Set> UInt32Sets() {
  std::vector<UInt32Set> sets{{"small", {}}, {"any", {}}};
  Draw draw(8);
  for (size_t i = 0; i < kSetSize; ++i) {
    sets[0].values.push_back(static_cast<uint32_t>(draw.Between(0, 999999)));
    sets[1].values.push_back(
        static_cast<uint32_t>(draw.Between(0, UINT32_MAX)));
  }
  return sets;
}

}  // namespace numvale::bench
