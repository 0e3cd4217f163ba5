// Int128FromString and Int128ToString.
#include "integer/int128_text.h"
#include "numvale.h"

namespace integer = numvale::integer;

extern "C" int32_t NUMVALE_CALL Int128FromString(Int128* result,
                                                 const char* text) {
  integer::Value value;
  // Parse reads all the text it needs before the record is written.
  const bool in_range = integer::Parse(text, &value);
  integer::Store(value, result);
  return in_range ? 0 : 1;
}

extern "C" int32_t NUMVALE_CALL Int128ToString(const Int128* value,
                                               char* text) {
  return integer::Format(integer::Load<integer::Value>(value), text);
}
