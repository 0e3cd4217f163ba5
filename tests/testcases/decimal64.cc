/*
 * Builds the decimal64 bit pattern of a text without calling the library. EncodeDecimal64 takes
 * off the sign, settles infinities and NaNs, then reduces a number to a digit string and an
 * exponent and fits both to the format's limits. Continuation packs the low 15 digits through
 * Declet, and Record lays the finished word out as bytes. Nothing is kept between calls.
 */
#include "testcases/decimal64.h"

#include <cctype>
#include <cstdint>

namespace numvale::test {
namespace {

constexpr size_t kDigits = 16;
constexpr long kMinExponent = -398;  // of the coefficient's last digit
constexpr long kMaxExponent = 369;
// Maps -398 to 0 and 369 to 767, so the top two of the ten exponent bits are never both set.
constexpr long kBias = 398;

// Three decimal digits as one densely packed declet (IEEE 754-2008,
// table 3.3): small digits (0-7) keep three bits, a large one (8 or 9)
// keeps its last bit and the indicator bits say which are large.
uint64_t Declet(unsigned d2, unsigned d1, unsigned d0) {
  const unsigned h = d1 & 1, m = d0 & 1, d = d2 & 1;
  const unsigned jk = (d0 >> 1) & 3, fg = (d1 >> 1) & 3;
  // One bit per large digit, d2 highest: 905 gives 4, and that case packs jk = 2, d = 1 and m = 1
  // into 0x28D.
  const unsigned large =
      (d2 > 7 ? 4u : 0u) | (d1 > 7 ? 2u : 0u) | (d0 > 7 ? 1u : 0u);
  unsigned bits = 0;
  switch (large) {
    case 0:
      bits = (d2 & 7) << 7 | (d1 & 7) << 4 | (d0 & 7);
      break;
    case 1:
      bits = (d2 & 7) << 7 | (d1 & 7) << 4 | 0x8 | m;
      break;
    case 2:
      bits = (d2 & 7) << 7 | jk << 5 | h << 4 | 0xA | m;
      break;
    case 4:
      bits = jk << 8 | d << 7 | (d1 & 7) << 4 | 0xC | m;
      break;
    // With two or three large digits bits 1 to 3 are all set, so bits 5 and 6 tell the last four
    // cases apart: 0 here, then 1, 2 and 3. 999 gives 0xFF.
    case 6:
      bits = jk << 8 | d << 7 | h << 4 | 0xE | m;
      break;
    case 5:
      bits = fg << 8 | d << 7 | 1 << 5 | h << 4 | 0xE | m;
      break;
    case 3:
      bits = (d2 & 7) << 7 | 2 << 5 | h << 4 | 0xE | m;
      break;
    default:
      bits = d << 7 | 3 << 5 | h << 4 | 0xE | m;
      break;
  }
  return bits;
}

// The 15 trailing digits of `digits` (at most 16, no leading zeros needed)
// as five declets, most significant first.
uint64_t Continuation(const std::string& digits) {
  const std::string padded = std::string(kDigits - digits.size(), '0') + digits;
  auto digit = [&padded](size_t i) {
    return static_cast<unsigned>(padded[i] - '0');
  };
  uint64_t bits = 0;
  // Digit 0 is left out because the caller stores it in the combination field; a NaN payload has
  // at most 15 digits, so there it is a padding zero.
  for (size_t i = 1; i < kDigits; i += 3) {
    bits = bits << 10 | Declet(digit(i), digit(i + 1), digit(i + 2));
  }
  return bits;
}

Decfloat16 Record(uint64_t bits) {
  Decfloat16 record;
  // Lowest byte first, whatever the host's byte order.
  for (int i = 0; i < 8; ++i)
    record.bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
  return record;
}

std::string Lower(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// True for an empty string too, so a caller that needs a digit checks for that itself.
bool AllDigits(const std::string& text) {
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

std::optional<Decfloat16> EncodeDecimal64(const std::string& text) {
  std::string rest = text;
  const bool negative = !rest.empty() && rest[0] == '-';
  if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) rest.erase(0, 1);
  const uint64_t sign = negative ? uint64_t{1} << 63 : 0;
  const std::string lower = Lower(rest);
  if (lower == "inf" || lower == "infinity")
    return Record(sign | uint64_t{0x78} << 56);
  if (lower.rfind("nan", 0) == 0 || lower.rfind("snan", 0) == 0) {
    const bool signalling = lower[0] == 's';
    std::string payload = lower.substr(signalling ? 4 : 3);
    if (!AllDigits(payload)) return std::nullopt;
    // Leading zeros go before the length test, so they do not count towards the 15 digits that
    // fit.
    payload.erase(0, payload.find_first_not_of('0'));
    if (payload.size() >= kDigits) return std::nullopt;
    return Record(sign | uint64_t{signalling ? 0x7Eu : 0x7Cu} << 56 |
                  Continuation(payload));
  }

  // A number: digits with at most one full stop, then an optional exponent.
  const size_t e = lower.find('e');
  std::string mantissa = lower.substr(0, e);
  long exponent = 0;
  if (e != std::string::npos) {
    std::string digits = lower.substr(e + 1);
    const bool minus = !digits.empty() && digits[0] == '-';
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+'))
      digits.erase(0, 1);
    // Nine digits keep std::stol within even a 32-bit long.
    if (digits.empty() || !AllDigits(digits) || digits.size() > 9)
      return std::nullopt;
    exponent = std::stol(digits) * (minus ? -1 : 1);
  }
  const size_t point = mantissa.find('.');
  if (point != std::string::npos) {
    // "1.50" becomes 150 with exponent -2. A second full stop stays in the mantissa and fails the
    // digit test below.
    exponent -= static_cast<long>(mantissa.size() - point - 1);
    mantissa.erase(point, 1);
  }
  if (mantissa.empty() || !AllDigits(mantissa)) return std::nullopt;
  mantissa.erase(
      0, std::min(mantissa.find_first_not_of('0'), mantissa.size() - 1));
  // Zero is zero under any exponent, so 0E+500 simply takes 369.
  if (mantissa == "0") {
    exponent = std::max(kMinExponent, std::min(kMaxExponent, exponent));
  }
  // Keep the value, change the representation, only where the record
  // cannot hold this one.
  while ((mantissa.size() > kDigits || exponent < kMinExponent) &&
         mantissa.size() > 1 && mantissa.back() == '0') {
    // 10E-399 becomes 1E-398.
    mantissa.pop_back();
    ++exponent;
  }
  while (exponent > kMaxExponent && mantissa.size() < kDigits &&
         mantissa != "0") {
    // 1E+384 gains 15 zeros and ends at 369; 1E+385 would need a 17th digit and is refused below.
    mantissa += '0';
    --exponent;
  }
  if (mantissa.size() > kDigits || exponent < kMinExponent ||
      exponent > kMaxExponent) {
    return std::nullopt;
  }

  const uint64_t biased = static_cast<uint64_t>(exponent + kBias);
  const std::string padded =
      std::string(kDigits - mantissa.size(), '0') + mantissa;
  const uint64_t msd = static_cast<uint64_t>(padded[0] - '0');
  // A leading 8 or 9 needs only its last bit, as the 0x18 prefix marks it. The exponent's top bits
  // stop at 2, so the field never reaches 0x1E or 0x1F, the patterns of infinity and NaN.
  const uint64_t combination = msd < 8 ? (biased >> 8) << 3 | msd
                                       : 0x18 | (biased >> 8) << 1 | (msd & 1);
  return Record(sign | combination << 58 | (biased & 0xFF) << 50 |
                Continuation(mantissa));
}

}  // namespace numvale::test
