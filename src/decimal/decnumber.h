// The decNumber headers as the library's decimal sources see them.
//
// A decNumber declared here holds 34 digits, enough for every operand and
// result under the decimal128 context, so no export needs heap memory of its
// own. decNumber's headers carry no extern "C" of their own.
#ifndef NUMVALE_DECIMAL_DECNUMBER_H_
#define NUMVALE_DECIMAL_DECNUMBER_H_

#define DECNUMDIGITS 34

extern "C" {
#include "decContext.h"
#include "decNumber.h"
#include "decimal128.h"
#include "decimal64.h"
}

#include "numvale.h"

#include <cstring>

static_assert(sizeof(decimal128) == sizeof(Decfloat34), "decimal128 record");
static_assert(sizeof(decimal64) == sizeof(Decfloat16), "decimal64 record");

#endif  // NUMVALE_DECIMAL_DECNUMBER_H_
