/*
 * Runs abseil's int128 behind the exports' record interface: each function loads its operands from
 * the records' halves, computes on absl::int128 and stores the result back into the records.
 */
#include <absl/numeric/int128.h>
#include <absl/strings/numbers.h>

#include <cstring>
#include <sstream>
#include <string>

#include "int128_peers.h"

namespace {

// Two 64-bit halves, low first, as the record holds them.
absl::int128 Load(const Int128* record) {
  uint64_t low, high;
  std::memcpy(&low, record->bytes, sizeof low);
  std::memcpy(&high, record->bytes + sizeof low, sizeof high);
  return absl::MakeInt128(static_cast<int64_t>(high), low);
}

void Store(Int128* record, absl::int128 value) {
  const uint64_t low = absl::Int128Low64(value);
  const uint64_t high = static_cast<uint64_t>(absl::Int128High64(value));
  std::memcpy(record->bytes, &low, sizeof low);
  std::memcpy(record->bytes + sizeof low, &high, sizeof high);
}

}  // namespace

extern "C" {

// Nonzero means SimpleAtoi refused the text; the record is written in either case.
int32_t AbslInt128FromString(Int128* result, const char* text) {
  absl::int128 value = 0;
  const bool read = absl::SimpleAtoi(text, &value);
  Store(result, value);
  return read ? 0 : 1;
}

int32_t AbslInt128ToString(const Int128* value, char* text) {
  // One stream per thread is reused, so a call does not pay for constructing it; setting an empty
  // string drops the previous call's text.
  thread_local std::ostringstream stream;
  stream.str(std::string());
  stream << Load(value);
  const std::string written = stream.str();
  // No terminating null is written; the caller relies on the returned length.
  std::memcpy(text, written.data(), written.size());
  return static_cast<int32_t>(written.size());
}

int32_t AbslInt128Add(const Int128* a, Int128* b) {
  Store(b, Load(a) + Load(b));
  return 0;
}

int32_t AbslInt128Div(Int128* dividend, const Int128* divisor,
                      Int128* remainder) {
  // Both operands are copied before either store, because the quotient overwrites the dividend
  // that n % d still needs.
  const absl::int128 n = Load(dividend), d = Load(divisor);
  if (d == 0) return 1;
  Store(dividend, n / d);
  Store(remainder, n % d);
  return 0;
}

int32_t AbslInt128Compare(const Int128* a, const Int128* b) {
  const absl::int128 x = Load(a), y = Load(b);
  return (x > y) - (x < y);
}

}  // extern "C"
