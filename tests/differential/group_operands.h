// Operands at the nine-digit group boundaries of a coefficient, where
// arithmetic on groups of nine digits (a 32-bit word each) carries, borrows
// and splits: groups of 999999999, 000000000, 000000001 and their
// neighbours; coefficients of exactly 9, 18 and 27 digits and one either
// side; sums that carry from the lowest group through every group above it,
// differences that borrow the same way, alignments shifted by multiples of
// nine digits, values equal or one unit apart across a group boundary, and
// quotients whose digits repeat with a period of nine. Written as decimal
// text, so that decNumber reads them into records; drawn from a seed.
#ifndef NUMVALE_TESTS_DIFFERENTIAL_GROUP_OPERANDS_H_
#define NUMVALE_TESTS_DIFFERENTIAL_GROUP_OPERANDS_H_

#include <cstdint>
#include <random>
#include <string>
#include <utility>

namespace numvale::test {

class GroupOperands {
 public:
  // Coefficients of up to `digits` digits (34, 16 for decimal64, or more
  // for texts that round) and
  // exponents from `min_exponent` (the smallest quantum exponent) to
  // `max_exponent`.
  GroupOperands(uint64_t seed, int digits, int min_exponent, int max_exponent)
      : random_(seed),
        digits_(digits),
        min_exponent_(min_exponent),
        max_exponent_(max_exponent) {}

  unsigned Below(unsigned n) { return static_cast<unsigned>(random_() % n); }

  // One operand, for reading and conversion.
  std::string Text() { return Write(Sign(), Coefficient(), Exponent()); }

  // Two operands whose sum carries or borrows across groups.
  std::pair<std::string, std::string> SumPair() {
    std::string left = Coefficient(), right;
    const int exponent = Exponent();
    int offset = 0;
    bool opposite = Below(4) == 0;
    switch (Below(6)) {
      case 0:  // left + right = 10^n: a carry through every group
        right = Complement(left);
        opposite = false;
        break;
      case 1:  // nines of whole groups, plus one at a group's foot
        left = std::string(GroupsOfDigits(), '9');
        right = "1";
        offset = static_cast<int>(9 * Below(4));
        opposite = false;
        break;
      case 2:  // 10^9k minus a little: a borrow through every group
        left = "1" + std::string(GroupsOfDigits(), '0');
        right = Below(2) ? "1" : Group();
        opposite = true;
        break;
      case 3:  // the same with one group changed: cancels to one group
        right = left;
        SetGroup(&right, Below(4), Group());
        opposite = true;
        break;
      default:  // any two, aligned a multiple of nine digits apart or near
        right = Coefficient();
        offset = Offset();
        break;
    }
    const bool negative = Sign();
    return {Write(negative, left, exponent),
            Write(negative != opposite, right, Clamp(exponent + offset))};
  }

  // Two operands equal, or near, across a group boundary.
  std::pair<std::string, std::string> OrderPair() {
    std::string left = Coefficient();
    const int exponent = Exponent();
    const bool negative = Sign();
    std::string right = left;
    int right_exponent = exponent;
    switch (Below(5)) {
      case 0: {  // the same value with whole groups of trailing zeros
        const size_t zeros = 9 * (1 + Below(3));
        if (right.size() + zeros <= static_cast<size_t>(digits_)) {
          right += std::string(zeros, '0');
          right_exponent -= static_cast<int>(zeros);
        }
        break;
      }
      case 1:  // one unit more or less in the foot of a group
        Step(&right, 9 * Below(4), Below(2) != 0);
        break;
      case 2: {  // 10^9k against 9k nines: one unit apart, or a group
        const size_t nines = GroupsOfDigits() - Below(2);
        left = "1" + std::string(nines, '0');
        right = std::string(nines, '9');
        right_exponent += Below(2) ? 0 : 9 * static_cast<int>(Below(3));
        break;
      }
      case 3:  // one group replaced
        SetGroup(&right, Below(4), Group());
        break;
      default:
        return SumPair();
    }
    const bool right_negative = Below(8) == 0 ? !negative : negative;
    return {Write(negative, left, exponent),
            Write(right_negative, right, Clamp(right_exponent))};
  }

  // A dividend and a divisor whose quotient's groups repeat, or are nines.
  std::pair<std::string, std::string> QuotientPair() {
    std::string dividend, divisor;
    switch (Below(4)) {
      case 0: {  // a group repeated, over the group: 1000000001...
        divisor = Group();
        if (divisor.find_first_not_of('0') == std::string::npos)
          divisor.back() = '7';
        const unsigned times = 2 + Below(static_cast<unsigned>(digits_ / 9));
        for (unsigned i = 0; i < times && dividend.size() + 9 <= 34; ++i) {
          dividend += divisor;
        }
        break;
      }
      case 1: {  // nines over nines, or over a power of ten
        dividend = std::string(GroupsOfDigits(), '9');
        static const char* const kDivisors[] = {"999999999", "1000000000", "9",
                                                "3", "999999999999999999"};
        divisor = kDivisors[Below(5)];
        break;
      }
      case 2: {
        dividend = Coefficient();
        static const char* const kSmall[] = {
            "1",   "2",         "3",          "7",         "9",
            "999", "999999999", "1000000000", "1000000001"};
        divisor = kSmall[Below(9)];
        break;
      }
      default:
        dividend = Coefficient();
        divisor = Coefficient();
        break;
    }
    // Both near 0 mostly, so that the quotient is in range.
    const bool near = Below(4) != 0;
    return {Write(Sign(), dividend, near ? NearZero() : Exponent()),
            Write(Sign(), divisor, near ? NearZero() : Exponent())};
  }

 private:
  bool Sign() { return Below(2) != 0; }

  // Nine digits: a boundary group mostly, random digits otherwise.
  std::string Group() {
    static const char* const kGroups[] = {
        "999999999", "000000000", "000000001", "999999998", "100000000",
        "500000000", "499999999", "000000999", "999000000", "000999000"};
    if (Below(4) == 0) {
      std::string group;
      for (int i = 0; i < 9; ++i) group += static_cast<char>('0' + Below(10));
      return group;
    }
    return kGroups[Below(10)];
  }

  // 9, 18 or 27 digits (what fits).
  size_t GroupsOfDigits() {
    return 9 * (1 + Below(static_cast<unsigned>(digits_ / 9)));
  }

  // The number of digits: at or next to a group boundary mostly.
  size_t Length() {
    static const int kLengths[] = {9,  18, 27, 34, 16, 8,  10,
                                   17, 19, 26, 28, 1,  35, 36};
    int length =
        Below(4) == 0
            ? 1 + static_cast<int>(Below(static_cast<unsigned>(digits_)))
            : kLengths[Below(14)];
    if (length > digits_) length = digits_ - static_cast<int>(Below(2));
    return static_cast<size_t>(length);
  }

  // Boundary groups from the foot up, cut to the length; the leading digit
  // not zero, so that the length is the coefficient's own.
  std::string Coefficient() {
    const size_t length = Length();
    std::string digits;
    while (digits.size() < length) digits = Group() + digits;
    digits.erase(0, digits.size() - length);
    if (digits[0] == '0') digits[0] = static_cast<char>('1' + Below(9));
    return digits;
  }

  // Near 0 mostly, where sums and quotients are exact; the ends sometimes.
  int Exponent() {
    switch (Below(6)) {
      case 0:
        return min_exponent_ + static_cast<int>(Below(40));
      case 1:
        return max_exponent_ - static_cast<int>(Below(40));
      default:
        return NearZero();
    }
  }

  int NearZero() { return static_cast<int>(Below(13)) - 6; }

  // How far the right operand's exponent is from the left one's.
  int Offset() {
    static const int kOffsets[] = {0, 1, 8, 9, 10, 17, 18, 19, 26, 27, 28, 35};
    const int offset =
        Below(4) == 0 ? static_cast<int>(Below(41)) : kOffsets[Below(12)];
    return Below(2) ? offset : -offset;
  }

  int Clamp(int exponent) const {
    return exponent < min_exponent_   ? min_exponent_
           : exponent > max_exponent_ ? max_exponent_
                                      : exponent;
  }

  // 10^n - digits, n digits long with leading zeros dropped ("1" for 10^n-1
  // .. 9, so never empty).
  static std::string Complement(const std::string& digits) {
    std::string complement = digits;
    for (char& c : complement) c = static_cast<char>('9' - (c - '0'));
    for (size_t i = complement.size(); i-- > 0;) {  // + 1
      if (complement[i] != '9') {
        ++complement[i];
        break;
      }
      complement[i] = '0';
    }
    const size_t first = complement.find_first_not_of('0');
    return first == std::string::npos ? "1" : complement.substr(first);
  }

  // Group `index` from the foot replaced, where the coefficient has it.
  static void SetGroup(std::string* digits, unsigned index,
                       const std::string& group) {
    const size_t end = digits->size();
    if (9 * index >= end) return;
    const size_t top = 9 * index + 9;
    const size_t from = top > end ? 0 : end - top;
    const size_t count = end - 9 * index - from;
    digits->replace(from, count, group.substr(9 - count));
    if ((*digits)[0] == '0' && digits->size() > 1) (*digits)[0] = '1';
  }

  // Plus or minus one unit at `place` (digits from the foot), with the
  // carry or borrow running up; a coefficient that would need another
  // digit, or would go below zero, is left as it is.
  static void Step(std::string* digits, size_t place, bool up) {
    if (place >= digits->size()) return;
    std::string result = *digits;
    for (size_t i = result.size() - 1 - place;; --i) {
      if (up ? result[i] != '9' : result[i] != '0') {
        result[i] = static_cast<char>(result[i] + (up ? 1 : -1));
        *digits = result;
        return;
      }
      result[i] = up ? '0' : '9';
      if (i == 0) return;
    }
  }

  static std::string Write(bool negative, const std::string& digits,
                           int exponent) {
    return (negative ? "-" : "") + digits + "E" + std::to_string(exponent);
  }

  std::mt19937_64 random_;
  int digits_, min_exponent_, max_exponent_;
};

}  // namespace numvale::test

#endif  // NUMVALE_TESTS_DIFFERENTIAL_GROUP_OPERANDS_H_
