/*
 * Forwards each operation to Boost.Multiprecision's int128_t, working on Boost values directly
 * rather than on records.
 */
#include <cstring>
#include <string>

#include "int128_peers.h"

void BoostInt128FromString(BoostInt128* result, const char* text) {
  *result = BoostInt128(text);
}

int32_t BoostInt128ToString(const BoostInt128* value, char* text) {
  // str() returns a new string, whose characters are copied out without a terminating null; the
  // caller gets the length instead.
  const std::string written = value->str();
  std::memcpy(text, written.data(), written.size());
  return static_cast<int32_t>(written.size());
}

void BoostInt128Add(const BoostInt128* a, const BoostInt128* b,
                    BoostInt128* sum) {
  *sum = *a + *b;
}

void BoostInt128Div(const BoostInt128* a, const BoostInt128* b,
                    BoostInt128* quotient, BoostInt128* remainder) {
  *quotient = *a / *b;
  *remainder = *a % *b;
}

int32_t BoostInt128Compare(const BoostInt128* a, const BoostInt128* b) {
  return a->compare(*b);
}
