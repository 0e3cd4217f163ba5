// Long decimal texts, shortened before decNumber reads them.
//
// decNumberFromString counts digits and sums exponents in 32-bit int: a text
// of 2^31 digits or more, or a long one with an exponent near its limits,
// wraps those counts, and it takes heap memory for any text of more digits
// than its local buffer holds (DECBUFFER + 9, in whole units: 51 with the
// build's DECBUFFER 41). A text longer than kDirectTextLength is therefore
// first reduced, in one pass that also checks its whole syntax, to a short
// text that decNumber reads as the same value with the same conditions
// under the decimal128 context; shorter texts reach decNumber as they are.
#ifndef NUMVALE_DECIMAL_LONG_TEXT_H_
#define NUMVALE_DECIMAL_LONG_TEXT_H_

#include <cstddef>

namespace numvale::decimal {

// Every text the library prints is read as it stands; a text this short
// has too few digits to make decNumber wrap a count or take heap memory.
constexpr std::size_t kDirectTextLength = 42;

// Room for the short form of any text: a sign, 36 digits, "E", a sign and
// 7 exponent digits, the NUL.
struct ShortText {
  char chars[48];
};

// The first character at or after c that is not a digit, or c + room;
// sets *nonzero when a digit before it is not 0. With kEndKnown, the room
// characters are the text's; without, room only bounds the scan, which
// reads nothing past the text's NUL.
template <bool kEndKnown>
const char* SkipDigitsNotingNonzero(const char* c, std::size_t room,
                                    bool* nonzero);

// Returns text itself when it is at most kDirectTextLength characters long,
// else writes its short form into *room and returns room->chars.
const char* ShortenLongText(const char* text, ShortText* room);

}  // namespace numvale::decimal

#endif  // NUMVALE_DECIMAL_LONG_TEXT_H_
