/*
 * Do-nothing bodies: they read and write nothing through their pointers and return either 0 or a
 * pointer they were handed, so timing one measures argument passing, the jump and the return.
 * Output records and buffers keep what they held before the call.
 */
#include "null_exports.h"

extern "C" {

Decfloat34* NullRecordOut(Decfloat34* result) { return result; }
Decfloat34* NullRecordFromUInt32(Decfloat34* result, uint32_t) {
  return result;
}
uint32_t NullRecordFromText(Decfloat34*, const char*) { return 0; }
int32_t NullRecordToText(const Decfloat34*, char*) { return 0; }
int32_t NullRecordFromRecord(Decfloat34*, const Decfloat16*) { return 0; }
int32_t NullRecordUpdate(Decfloat34*, const Decfloat34*) { return 0; }
int32_t NullRecordCompare(const Decfloat34*, const Decfloat34*) { return 0; }
// Returns the right argument, as a call that updates that text in place would.
char* NullTextUpdate(const char*, char* right) { return right; }
int32_t NullTextCompare(const char*, const char*) { return 0; }
int32_t NullRecord64Compare(const Decimal64*, const Decimal64*) { return 0; }
int32_t NullIntegerFromText(Int128*, const char*) { return 0; }
int32_t NullIntegerToText(const Int128*, char*) { return 0; }
int32_t NullIntegerUpdate(const Int128*, Int128*) { return 0; }
int32_t NullIntegerDivide(Int128*, const Int128*, Int128*) { return 0; }
int32_t NullIntegerCompare(const Int128*, const Int128*) { return 0; }

}  // extern "C"
