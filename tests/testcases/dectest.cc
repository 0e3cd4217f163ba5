/*
 * Turns testcase lines into Case values, carrying the directives from line to line. Tokens cuts a
 * line up and drops its comment; DecTestReader::Read then either updates context_ or builds a case
 * from the tokens around the arrow. Lines must therefore be read in file order, with a fresh
 * reader for each file unless its directives are meant to carry over.
 */
#include "testcases/dectest.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "numvale.h"

namespace numvale::test {
namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
    return static_cast<char>(std::tolower(c));
  });
  return text;
}

// The condition names of the testcases, as status bits. Lost_digits only
// occurs in the subset arithmetic.
const std::map<std::string, uint32_t> kConditions = {
    {"conversion_syntax", NUMVALE_CONVERSION_SYNTAX},
    {"division_by_zero", NUMVALE_DIVISION_BY_ZERO},
    {"division_impossible", NUMVALE_DIVISION_IMPOSSIBLE},
    {"division_undefined", NUMVALE_DIVISION_UNDEFINED},
    {"insufficient_storage", NUMVALE_INSUFFICIENT_STORAGE},
    {"inexact", NUMVALE_INEXACT},
    {"invalid_context", NUMVALE_INVALID_CONTEXT},
    {"invalid_operation", NUMVALE_INVALID_OPERATION},
    {"lost_digits", 0x100},
    {"overflow", NUMVALE_OVERFLOW},
    {"clamped", NUMVALE_CLAMPED},
    {"rounded", NUMVALE_ROUNDED},
    {"subnormal", NUMVALE_SUBNORMAL},
    {"underflow", NUMVALE_UNDERFLOW},
};

// Splits a line into tokens. A token is quoted with ' or " (the quote
// doubled stands for itself) or runs to the next white space; an unquoted
// token that starts with "--" begins a comment.
std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> tokens;
  size_t i = 0;
  while (true) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
      ++i;
    if (i == line.size() || line.compare(i, 2, "--") == 0) return tokens;
    std::string token;
    if (line[i] == '\'' || line[i] == '"') {
      const char quote = line[i++];
      for (; i < line.size(); ++i) {
        if (line[i] == quote) {
          if (i + 1 < line.size() && line[i + 1] == quote) {
            // Skips the first quote of a pair so that the second is appended below: 'it''s' gives
            // it's.
            ++i;
          } else {
            break;
          }
        }
        token += line[i];
      }
      ++i;  // the closing quote
    } else {
      while (i < line.size() &&
             !std::isspace(static_cast<unsigned char>(line[i]))) {
        token += line[i++];
      }
    }
    // An empty quoted token is kept, since '' is a real operand.
    tokens.push_back(token);
  }
}

}  // namespace

std::optional<Case> DecTestReader::Read(const std::string& line) {
  const std::vector<std::string> tokens = Tokens(line);
  if (tokens.empty()) return std::nullopt;
  const std::string first = Lower(tokens[0]);
  // A trailing comment is already gone, so it does not upset the count of two. A directive with
  // any other count falls through and, having no arrow, comes back as unreadable.
  if (first.back() == ':' && tokens.size() == 2) {
    const std::string& value = tokens[1];
    if (first == "precision:") context_.precision = std::stol(value);
    if (first == "rounding:") context_.rounding = Lower(value);
    if (first == "maxexponent:") context_.max_exponent = std::stol(value);
    if (first == "minexponent:") context_.min_exponent = std::stol(value);
    if (first == "clamp:") context_.clamp = value != "0";
    if (first == "extended:") context_.extended = value != "0";
    return std::nullopt;  // version:, dectest: and the like change nothing here
  }
  Case c;
  c.line = line;
  // A copy, so later directives leave cases already returned unchanged.
  c.context = context_;
  const auto arrow = std::find(tokens.begin(), tokens.end(), "->");
  // The arrow needs an id and an operation before it and a result after it, which also keeps the
  // iterator ranges below valid.
  if (tokens.size() < 2 || arrow == tokens.end() || arrow + 1 == tokens.end() ||
      arrow - tokens.begin() < 2) {
    c.operation = "unreadable";
    return c;
  }
  c.operation = Lower(tokens[1]);
  // For "x1 add 1 2 -> 3 Inexact" the arrow is token 4, the operands are 1 and 2, and Inexact is
  // left for the loop.
  c.operands.assign(tokens.begin() + 2, arrow);
  c.result = *(arrow + 1);
  for (auto it = arrow + 2; it != tokens.end(); ++it) {
    const auto known = kConditions.find(Lower(*it));
    if (known == kConditions.end()) {
      // An unknown condition spoils the whole case; dropping it would leave a wrong set of status
      // bits to compare against.
      c.operation = "unreadable";
      return c;
    }
    c.conditions |= known->second;
  }
  return c;
}

// Two digits stand for a byte, so a decimal64 record takes 16 and a decimal128 record 32. The
// length is tested first, so an empty token is never indexed.
bool IsHex(const std::string& token, size_t digits) {
  return token.size() == digits + 1 && token[0] == '#' &&
         std::all_of(token.begin() + 1, token.end(),
                     [](unsigned char c) { return std::isxdigit(c) != 0; });
}

}  // namespace numvale::test
