/*
 * Builds benchmark operands from seeded random draws. A Draw yields integers and digit strings,
 * the shape functions turn those into decimal texts, and the set builders call a shape kSetSize
 * times for each side and convert the texts to records through decNumber rather than through the
 * library's own exports. Since a set uses one engine for all its draws, adding, dropping or
 * reordering a draw changes the operands that follow in it.
 */
#include "operands.h"

#include <random>

#include "decimal/decnumber.h"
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

// Specials and awkward values, one kind in eight each, for a format whose
// smallest exponent is `emin_q` and whose precision is `digits`.
std::string Special(Draw& draw, int64_t digits, int64_t emin_q,
                    int64_t emax_q) {
  const bool negative = draw.OneIn(2);
  switch (draw.Between(0, 7)) {
    case 0:
      return Text(negative, "0", draw.Between(emin_q, emax_q));
    case 1:
      return negative ? "-Infinity" : "Infinity";
    case 2:
      return "NaN";
    case 3:
      return std::string(negative ? "-sNaN" : "sNaN") + draw.Digits(3);
    case 4:
      // A NaN payload holds one digit less than the precision, 33 for decimal128.
      return "NaN" + draw.Digits(draw.Between(1, digits - 1));
    case 5:
      // One digit short of full precision at the smallest exponent is what makes these subnormal:
      // 33 digits at -6176 start at 10^-6144, just under the smallest normal 10^-6143.
      return Wide(draw, draw.Between(1, digits - 1), emin_q, emin_q);
    case 6:
      return Short(draw);
    default:
      return Wide(draw, digits, emin_q, emax_q);
  }
}

Decfloat34 Record(const std::string& text) {
  decContext context;
  decContextDefault(&context, DEC_INIT_DECIMAL128);
  decimal128 d;
  decimal128FromString(&d, text.c_str(), &context);
  Decfloat34 record;
  std::memcpy(&record, &d, sizeof record);
  return record;
}

Decfloat16 Record64(const std::string& text) {
  decContext context;
  decContextDefault(&context, DEC_INIT_DECIMAL64);
  decimal64 d;
  decimal64FromString(&d, text.c_str(), &context);
  Decfloat16 record;
  std::memcpy(&record, &d, sizeof record);
  return record;
}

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
      MakeDecimalSet("specials", 3,
                     [](Draw& d) { return Special(d, 34, -6176, 6111); }),
  };
}

std::vector<Decimal64Set> Decimal64Sets() {
  return {
      MakeDecimal64Set("r16", 4, [](Draw& d) { return Wide(d, 16, -6, 6); }),
      MakeDecimal64Set("short", 5, Short),
      MakeDecimal64Set("specials", 6,
                       [](Draw& d) { return Special(d, 16, -398, 369); }),
  };
}

std::vector<std::string> LongTexts(size_t length, size_t count) {
  // The length is the seed, so a larger count extends the same list and keeps its beginning.
  Draw draw(length);
  std::vector<std::string> texts;
  for (size_t i = 0; i < count; ++i) {
    std::string text = draw.Digits(static_cast<int64_t>(length));
    // A length of 50 gives 25 digits, the point and 24 digits. With length 1 only the point would
    // be left.
    text[length / 2] = '.';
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
