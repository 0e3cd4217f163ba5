/* numvale_sqlite.c -- a loadable SQLite extension: exact decimal128 and
 * signed 128-bit integer functions, aggregates and collations over the
 * library's exports. docs/sqlite.md gives the SQL surface and its rules.
 *
 * Every function keeps its state in its arguments or its aggregate context;
 * the one global is SQLite's function table, which every load stores
 * (sqlite3_numvalesqlite_init), so any number of connections on any number
 * of threads may use the module at once. */
/* newlocale and uselocale (POSIX.1-2008). */
#define _POSIX_C_SOURCE 200809L

#include <locale.h>
#include <math.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <sqlite3ext.h>
/* What SQLITE_EXTENSION_INIT1 declares, atomic: loads on several threads
 * at once each store it, and calls read it (a plain load on x86-64). */
static const sqlite3_api_routines* _Atomic sqlite3_api;

#include "numvale.h"

#ifndef SQLITE_INNOCUOUS
#define SQLITE_INNOCUOUS 0 /* before SQLite 3.31 */
#endif

#if defined(_WIN32)
#define NUMVALE_SQLITE_EXPORT __declspec(dllexport)
#else
#define NUMVALE_SQLITE_EXPORT __attribute__((visibility("default")))
#endif

/* Long enough to quote a value in a message and still read the message. */
#define QUOTE_MAX 64

/* ---- Decfloat34 records ---------------------------------------------- */

/* The top byte holds the sign and the first five bits of the combination
 * field (docs/formats.md): 11110 is an infinity, 11111 a NaN. */
static int dec_is_nan(const Decfloat34* d) {
  return (d->bytes[15] & 0x7C) == 0x7C;
}
static int dec_is_infinite(const Decfloat34* d) {
  return (d->bytes[15] & 0x7C) == 0x78;
}
static int dec_is_finite(const Decfloat34* d) {
  return (d->bytes[15] & 0x78) != 0x78;
}
static int dec_is_negative(const Decfloat34* d) {
  return (d->bytes[15] & 0x80) != 0;
}

/* The biased exponent of a finite record: two bits from the combination
 * field, then twelve of continuation. */
static int dec_exponent(const Decfloat34* d) {
  const uint8_t* b = d->bytes;
  int top = (b[15] & 0x60) == 0x60 ? (b[15] >> 3) & 3 : (b[15] >> 5) & 3;
  return (top << 12) | ((b[15] & 3) << 10) | (b[14] << 2) | (b[13] >> 6);
}

static int dec_is_zero(const Decfloat34* d) {
  Decfloat34 zero;
  return !dec_is_nan(d) && Decfloat34Compare(d, Decfloat34Zero(&zero)) == 0;
}

static void dec_negate(Decfloat34* d) { d->bytes[15] ^= 0x80; }

/* a += b; returns 1 when the sum was rounded. An exact sum of finite
 * values takes the smaller exponent of the two; one with a larger exponent
 * was either rounded or shortened by trailing zeros only, and in the
 * second case taking either operand out again gives the other exactly. */
static int dec_add_rounded(Decfloat34* a, const Decfloat34* b) {
  if (!dec_is_finite(a) || !dec_is_finite(b)) {
    Decfloat34Add(a, b);
    return 0;
  }
  int ideal =
      dec_exponent(a) < dec_exponent(b) ? dec_exponent(a) : dec_exponent(b);
  Decfloat34 before = *a;
  Decfloat34Add(a, b);
  if (!dec_is_finite(a) || dec_exponent(a) <= ideal) return 0;
  Decfloat34 back = *a, operand = *b;
  dec_negate(&operand);
  Decfloat34Add(&back, &operand);
  if (Decfloat34Compare(&back, &before) != 0) return 1;
  back = *a;
  operand = before;
  dec_negate(&operand);
  Decfloat34Add(&back, &operand);
  return Decfloat34Compare(&back, b) != 0;
}

/* The shortest text that reads back as the same double (17 significant
 * digits always do). */
static void double_text(double value, char text[32]) {
  if (isinf(value)) {
    strcpy(text, value < 0 ? "-Infinity" : "Infinity");
    return;
  }
  /* Whole numbers that a double holds exactly keep their digits: 100.0 is
   * 100, not 1E+2. */
  if (value == floor(value) && fabs(value) < 9007199254740992.0) {
    snprintf(text, 32, "%.0f", value);
    return;
  }
  for (int digits = 1; digits <= 17; ++digits) {
    snprintf(text, 32, "%.*e", digits - 1, value);
    if (strtod(text, NULL) == value) return;
    /* At a power of two the doubles below lie twice as close as those
     * above, so the nearest text of this many digits may miss while its
     * neighbour reads back. */
    const char* e = strchr(text, 'e');
    int exponent = atoi(e + 1) - (digits - 1);
    unsigned long long coefficient = 0;
    for (const char* c = text; c < e; ++c)
      if (*c >= '0' && *c <= '9')
        coefficient = coefficient * 10 + (unsigned long long)(*c - '0');
    for (int step = -1; step <= 1; step += 2) {
      char neighbour[32];
      snprintf(neighbour, sizeof neighbour, "%s%lluE%d", value < 0 ? "-" : "",
               coefficient + (unsigned long long)step, exponent);
      if (strtod(neighbour, NULL) == value) {
        strcpy(text, neighbour);
        return;
      }
    }
  }
}

/* double_text in the C locale. The C library's printf and strtod follow
 * LC_NUMERIC, of the thread or else of the process, and a host may have
 * set one with a decimal comma (de_DE), in which 1.5 prints as 1,5 and
 * reads back only as far as 1. The conversion runs under the C locale for
 * this thread alone, and the thread's own locale is put back after.
 * Returns 0 when no C locale object could be made. */
static int real_text(double value, char text[32]) {
  locale_t c_locale = newlocale(LC_ALL_MASK, "C", (locale_t)0);
  if (!c_locale) return 0;
  locale_t before = uselocale(c_locale);
  double_text(value, text);
  uselocale(before);
  freelocale(c_locale);
  return 1;
}

/* ---- Error messages -------------------------------------------------- */

/* Sets the SQL error "FUNCTION: " and the printf-formatted rest (SQLite's
 * printf, which follows no locale). */
static void result_error(sqlite3_context* context, const char* function,
                         const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  char* detail = sqlite3_vmprintf(format, arguments);
  va_end(arguments);
  char* message = detail ? sqlite3_mprintf("%s: %s", function, detail) : NULL;
  if (message)
    sqlite3_result_error(context, message, -1);
  else
    sqlite3_result_error_nomem(context);
  sqlite3_free(detail);
  sqlite3_free(message);
}

/* Long enough for any description: a quote of QUOTE_MAX bytes, each at
 * most four characters, and the words around it. */
#define DESCRIPTION_SIZE (4 * QUOTE_MAX + 64)

/* Text bytes quoted for a message, in printable ASCII whatever they are
 * (so that a host that decodes messages as UTF-8 can): a byte outside
 * ' ' .. '~', and the backslash, as \xHH; cut after QUOTE_MAX bytes. */
static void quote_bytes(const unsigned char* bytes, int size,
                        char out[DESCRIPTION_SIZE]) {
  static const char hex[] = "0123456789ABCDEF";
  char* o = out;
  *o++ = '\'';
  for (int i = 0; i < size && i < QUOTE_MAX; ++i) {
    unsigned char c = bytes[i];
    if (c >= ' ' && c <= '~' && c != '\\') {
      *o++ = (char)c;
    } else {
      *o++ = '\\';
      *o++ = 'x';
      *o++ = hex[c >> 4];
      *o++ = hex[c & 15];
    }
  }
  if (size > QUOTE_MAX) o = strcpy(o, "...") + 3;
  *o++ = '\'';
  *o = '\0';
}

/* An argument as a message names it: 'TEXT', a text holding a NUL,
 * 'TEXT', a BLOB of N bytes, the REAL R, the INTEGER N. */
static void describe_argument(sqlite3_value* value,
                              char out[DESCRIPTION_SIZE]) {
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
      sqlite3_snprintf(DESCRIPTION_SIZE, out, "the INTEGER %lld",
                       sqlite3_value_int64(value));
      return;
    case SQLITE_FLOAT: {
      /* As dec reads it. */
      char text[NUMVALE_DECIMAL_TEXT_SIZE];
      Decfloat34 decimal;
      if (real_text(sqlite3_value_double(value), text) &&
          !(Decfloat34FromString(&decimal, text) & NUMVALE_CONVERSION_SYNTAX))
        Decfloat34ToString(&decimal, text);
      else
        sqlite3_snprintf(sizeof text, text, "%!.17g",
                         sqlite3_value_double(value));
      sqlite3_snprintf(DESCRIPTION_SIZE, out, "the REAL %s", text);
      return;
    }
    case SQLITE_BLOB:
      sqlite3_snprintf(DESCRIPTION_SIZE, out, "a BLOB of %d byte%s",
                       sqlite3_value_bytes(value),
                       sqlite3_value_bytes(value) == 1 ? "" : "s");
      return;
    case SQLITE_NULL:
      strcpy(out, "NULL");
      return;
    default: {
      const unsigned char* bytes = sqlite3_value_text(value);
      int size = sqlite3_value_bytes(value);
      if (!bytes) size = 0;
      char quoted[DESCRIPTION_SIZE];
      quote_bytes(bytes, size, quoted);
      if (bytes && memchr(bytes, '\0', (size_t)size))
        sqlite3_snprintf(DESCRIPTION_SIZE, out, "a text holding a NUL, %s,",
                         quoted);
      else
        strcpy(out, quoted);
    }
  }
}

/* Sets the error "FUNCTION: ARGUMENT FAULT". */
static void result_error_argument(sqlite3_context* context,
                                  const char* function, sqlite3_value* value,
                                  const char* fault) {
  char description[DESCRIPTION_SIZE];
  describe_argument(value, description);
  result_error(context, function, "%s %s", description, fault);
}

/* ---- Reading arguments ----------------------------------------------- */

/* Reads an argument as a decimal: 0 when *out holds it, 1 for NULL (the
 * caller's result is NULL), -1 when an error was set. */
static int dec_argument(sqlite3_context* context, const char* function,
                        sqlite3_value* value, Decfloat34* out) {
  char text[32];
  switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
      return 1;
    case SQLITE_INTEGER:
      snprintf(text, sizeof text, "%lld",
               (long long)sqlite3_value_int64(value));
      Decfloat34FromString(out, text);
      return 0;
    case SQLITE_FLOAT:
      if (real_text(sqlite3_value_double(value), text) &&
          !(Decfloat34FromString(out, text) & NUMVALE_CONVERSION_SYNTAX))
        return 0;
      result_error_argument(context, function, value, "cannot be read");
      return -1;
    case SQLITE_BLOB:
      if (sqlite3_value_bytes(value) == (int)sizeof out->bytes) {
        memcpy(out->bytes, sqlite3_value_blob(value), sizeof out->bytes);
        return 0;
      }
      result_error_argument(context, function, value,
                            "is not a 16-byte decimal record");
      return -1;
    default: {
      const char* chars = (const char*)sqlite3_value_text(value);
      if (!chars) {
        sqlite3_result_error_nomem(context);
        return -1;
      }
      uint32_t status = (int)strlen(chars) == sqlite3_value_bytes(value)
                            ? Decfloat34FromString(out, chars)
                            : NUMVALE_CONVERSION_SYNTAX;
      if (!(status & (NUMVALE_CONVERSION_SYNTAX | NUMVALE_OVERFLOW))) return 0;
      result_error_argument(
          context, function, value,
          (status & NUMVALE_CONVERSION_SYNTAX) ? "is not a number" : "overflows");
      return -1;
    }
  }
}

static void result_dec(sqlite3_context* context, const Decfloat34* value) {
  char text[NUMVALE_DECIMAL_TEXT_SIZE];
  int32_t length = Decfloat34ToString(value, text);
  sqlite3_result_text(context, text, length, SQLITE_TRANSIENT);
}

static void result_error_dec2(sqlite3_context* context, const char* function,
                              const Decfloat34* a, const char* operation,
                              const Decfloat34* b, const char* fault) {
  char left[NUMVALE_DECIMAL_TEXT_SIZE], right[NUMVALE_DECIMAL_TEXT_SIZE];
  Decfloat34ToString(a, left);
  Decfloat34ToString(b, right);
  result_error(context, function, "%s %s %s %s", left, operation, right,
               fault);
}

/* ---- Scalar decimal functions ---------------------------------------- */

static void dec_function(sqlite3_context* context, int argc,
                         sqlite3_value** argv) {
  (void)argc;
  Decfloat34 value;
  if (dec_argument(context, "dec", argv[0], &value) == 0)
    result_dec(context, &value);
}

static void dec_record_function(sqlite3_context* context, int argc,
                                sqlite3_value** argv) {
  (void)argc;
  Decfloat34 value;
  if (dec_argument(context, "dec_record", argv[0], &value) == 0)
    sqlite3_result_blob(context, value.bytes, sizeof value.bytes,
                        SQLITE_TRANSIENT);
}

/* Reads both operands; 0 when both are numbers or NaNs. */
static int dec_arguments(sqlite3_context* context, const char* function,
                         sqlite3_value** argv, Decfloat34* a, Decfloat34* b) {
  int left = dec_argument(context, function, argv[0], a);
  if (left < 0) return -1;
  int right = dec_argument(context, function, argv[1], b);
  if (right < 0) return -1;
  return left || right;
}

static void dec_add_or_sub(sqlite3_context* context, sqlite3_value** argv,
                           const char* function, int subtract) {
  Decfloat34 a, b;
  if (dec_arguments(context, function, argv, &a, &b) != 0) return;
  /* a - b is a + -b, but a NaN keeps its sign, as it does in any
   * operation. */
  Decfloat34 sum = a, addend = b;
  if (subtract && !dec_is_nan(&addend)) dec_negate(&addend);
  Decfloat34Add(&sum, &addend);
  if (dec_is_finite(&a) && dec_is_finite(&b) && dec_is_infinite(&sum))
    result_error_dec2(context, function, &a, subtract ? "-" : "+", &b,
                      "overflows");
  else
    result_dec(context, &sum);
}

static void dec_add_function(sqlite3_context* context, int argc,
                             sqlite3_value** argv) {
  (void)argc;
  dec_add_or_sub(context, argv, "dec_add", 0);
}

static void dec_sub_function(sqlite3_context* context, int argc,
                             sqlite3_value** argv) {
  (void)argc;
  dec_add_or_sub(context, argv, "dec_sub", 1);
}

static void dec_div_function(sqlite3_context* context, int argc,
                             sqlite3_value** argv) {
  (void)argc;
  Decfloat34 a, b;
  if (dec_arguments(context, "dec_div", argv, &a, &b) != 0) return;
  Decfloat34 quotient = a;
  Decfloat34Div(&quotient, &b);
  if (dec_is_finite(&a) && dec_is_zero(&b))
    result_error_dec2(context, "dec_div", &a, "/", &b, "is a division by zero");
  else if (dec_is_finite(&a) && dec_is_finite(&b) && dec_is_infinite(&quotient))
    result_error_dec2(context, "dec_div", &a, "/", &b, "overflows");
  else
    result_dec(context, &quotient);
}

static void dec_cmp_function(sqlite3_context* context, int argc,
                             sqlite3_value** argv) {
  (void)argc;
  Decfloat34 a, b;
  if (dec_arguments(context, "dec_cmp", argv, &a, &b) != 0) return;
  if (!dec_is_nan(&a) && !dec_is_nan(&b))
    sqlite3_result_int(context, Decfloat34Compare(&a, &b));
}

/* ---- Decimal aggregates ---------------------------------------------- */

/* A sum that a sliding window frame can take values out of again: the
 * finite values in one record, infinities and NaNs counted apart (so that
 * removing an infinity leaves the finite sum), and whether the finite sum
 * was ever rounded, after which removing a value would not give the sum of
 * the values left. */
typedef struct DecSum {
  Decfloat34 finite;
  sqlite3_int64 count;
  sqlite3_int64 positive_infinities, negative_infinities, nans;
  int rounded;
  int started; /* finite holds 0 (exponent 0) or a sum */
} DecSum;

/* The state, made on the first value (SQLite zeroes it). */
static DecSum* dec_sum_state(sqlite3_context* context, int create) {
  DecSum* sum =
      sqlite3_aggregate_context(context, create ? (int)sizeof(DecSum) : 0);
  if (sum && !sum->started) {
    Decfloat34Zero(&sum->finite);
    sum->started = 1;
  }
  return sum;
}

static void dec_sum_update(sqlite3_context* context, sqlite3_value** argv,
                           const char* function, int direction) {
  Decfloat34 value;
  if (dec_argument(context, function, argv[0], &value) != 0) return;
  DecSum* sum = dec_sum_state(context, 1);
  if (!sum) {
    sqlite3_result_error_nomem(context);
    return;
  }
  if (direction < 0 && sum->rounded) {
    result_error(context, function,
                 "the sum was rounded to 34 digits, so a sliding window frame "
                 "cannot remove values from it exactly");
    return;
  }
  sum->count += direction;
  if (dec_is_nan(&value)) {
    sum->nans += direction;
  } else if (dec_is_infinite(&value)) {
    if (dec_is_negative(&value))
      sum->negative_infinities += direction;
    else
      sum->positive_infinities += direction;
  } else {
    Decfloat34 before = sum->finite;
    if (direction < 0) dec_negate(&value);
    sum->rounded |= dec_add_rounded(&sum->finite, &value);
    if (dec_is_infinite(&sum->finite)) {
      if (direction < 0) dec_negate(&value);
      result_error_dec2(context, function, &before, direction < 0 ? "-" : "+",
                        &value, "overflows");
      sum->finite = before;
      sum->count -= direction;
    }
  }
}

/* The sum of the values, or 0 when the state holds none. */
static int dec_sum_value(const DecSum* sum, Decfloat34* out) {
  if (!sum || sum->count == 0) return 0;
  if (sum->nans > 0 ||
      (sum->positive_infinities > 0 && sum->negative_infinities > 0))
    Decfloat34FromString(out, "NaN");
  else if (sum->positive_infinities > 0)
    Decfloat34FromString(out, "Infinity");
  else if (sum->negative_infinities > 0)
    Decfloat34FromString(out, "-Infinity");
  else
    *out = sum->finite;
  return 1;
}

static void dec_sum_step(sqlite3_context* context, int argc,
                         sqlite3_value** argv) {
  (void)argc;
  dec_sum_update(context, argv, "dec_sum", 1);
}

static void dec_sum_inverse(sqlite3_context* context, int argc,
                            sqlite3_value** argv) {
  (void)argc;
  dec_sum_update(context, argv, "dec_sum", -1);
}

static void dec_sum_result(sqlite3_context* context) {
  Decfloat34 value;
  if (dec_sum_value(dec_sum_state(context, 0), &value))
    result_dec(context, &value);
}

static void dec_avg_step(sqlite3_context* context, int argc,
                         sqlite3_value** argv) {
  (void)argc;
  dec_sum_update(context, argv, "dec_avg", 1);
}

static void dec_avg_inverse(sqlite3_context* context, int argc,
                            sqlite3_value** argv) {
  (void)argc;
  dec_sum_update(context, argv, "dec_avg", -1);
}

static void dec_avg_result(sqlite3_context* context) {
  const DecSum* sum = dec_sum_state(context, 0);
  Decfloat34 value, count;
  if (!dec_sum_value(sum, &value)) return;
  char text[32];
  snprintf(text, sizeof text, "%lld", (long long)sum->count);
  Decfloat34FromString(&count, text);
  Decfloat34Div(&value, &count);
  result_dec(context, &value);
}

/* The argument chosen so far, kept as it was given. */
typedef struct DecChoice {
  sqlite3_value* chosen;
  Decfloat34 value;
} DecChoice;

/* Keeps the argument when it is below (sign -1) or above (sign 1) the one
 * chosen so far. A NaN is chosen only while nothing else has been, and the
 * first of equal values stays. */
static void dec_choose(sqlite3_context* context, sqlite3_value** argv,
                       const char* function, int sign) {
  Decfloat34 value;
  if (dec_argument(context, function, argv[0], &value) != 0) return;
  DecChoice* choice =
      sqlite3_aggregate_context(context, (int)sizeof(DecChoice));
  if (!choice) {
    sqlite3_result_error_nomem(context);
    return;
  }
  int better = !choice->chosen ||
               (dec_is_nan(&choice->value)
                    ? !dec_is_nan(&value)
                    : Decfloat34Compare(&value, &choice->value) == sign);
  if (!better) return;
  sqlite3_value* copy = sqlite3_value_dup(argv[0]);
  if (!copy) {
    sqlite3_result_error_nomem(context);
    return;
  }
  sqlite3_value_free(choice->chosen);
  choice->chosen = copy;
  choice->value = value;
}

static void dec_min_step(sqlite3_context* context, int argc,
                         sqlite3_value** argv) {
  (void)argc;
  dec_choose(context, argv, "dec_min", -1);
}

static void dec_max_step(sqlite3_context* context, int argc,
                         sqlite3_value** argv) {
  (void)argc;
  dec_choose(context, argv, "dec_max", 1);
}

static void dec_choice_final(sqlite3_context* context) {
  DecChoice* choice = sqlite3_aggregate_context(context, 0);
  if (!choice || !choice->chosen) return;
  sqlite3_result_value(context, choice->chosen);
  sqlite3_value_free(choice->chosen);
  choice->chosen = NULL;
}

/* ---- Int128 ---------------------------------------------------------- */

static void int128_from_int64(Int128* out, sqlite3_int64 value) {
  uint64_t bits = (uint64_t)value;
  for (int i = 0; i < 8; ++i) out->bytes[i] = (uint8_t)(bits >> (8 * i));
  memset(out->bytes + 8, value < 0 ? 0xFF : 0, 8);
}

static int int128_is_negative(const Int128* value) {
  return (value->bytes[15] & 0x80) != 0;
}

static int int128_is_zero(const Int128* value) {
  for (int i = 0; i < 16; ++i)
    if (value->bytes[i]) return 0;
  return 1;
}

static int int128_is_minimum(const Int128* value) {
  for (int i = 0; i < 15; ++i)
    if (value->bytes[i]) return 0;
  return value->bytes[15] == 0x80;
}

/* Two's complement: the minimum stays the minimum. */
static void int128_negate(Int128* value) {
  unsigned carry = 1;
  for (int i = 0; i < 16; ++i) {
    unsigned byte = (uint8_t)~value->bytes[i] + carry;
    value->bytes[i] = (uint8_t)byte;
    carry = byte >> 8;
  }
}

static void int128_text(const Int128* value,
                        char text[NUMVALE_INT128_TEXT_MAX + 1]) {
  text[Int128ToString(value, text)] = '\0';
}

/* Integer text: an optional sign and digits, nothing else. Returns 0 when
 * it is one and fits 128 bits, 1 when it is one outside 128 bits, -1 when
 * it is none. */
static int int128_read(Int128* out, const char* text, int size) {
  int i = (size > 0 && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
  if (i == size) return -1;
  for (int j = i; j < size; ++j)
    if (text[j] < '0' || text[j] > '9') return -1;
  return Int128FromString(out, text) ? 1 : 0;
}

/* Decimal text whose value is an integer, of any length: '1E+2' is 100,
 * '5.000' and '-0.0' are integers, '1.5' and 'NaN' are not. Returns as
 * int128_read does. */
static int int128_read_decimal(Int128* out, const char* text, int size) {
  int i = (size > 0 && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
  int negative = i && text[0] == '-';
  /* The digits without the point, and the exponent of the last one. */
  const char* digits = text + i;
  int whole = 0, fraction = 0;
  while (i < size && text[i] >= '0' && text[i] <= '9') ++i, ++whole;
  if (i < size && text[i] == '.') {
    ++i;
    while (i < size && text[i] >= '0' && text[i] <= '9') ++i, ++fraction;
  }
  if (whole + fraction == 0) return -1;
  long exponent = 0;
  if (i < size && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    int exponent_negative = i < size && text[i] == '-';
    if (i < size && (text[i] == '-' || text[i] == '+')) ++i;
    if (i == size) return -1;
    for (; i < size && text[i] >= '0' && text[i] <= '9'; ++i)
      if (exponent < 100000000) exponent = exponent * 10 + (text[i] - '0');
    if (exponent_negative) exponent = -exponent;
  }
  if (i != size) return -1;
  exponent -= fraction;
  /* Digit k of the coefficient, from the left, skipping the point. */
#define DIGIT(k) (digits[(k) < whole ? (k) : (k) + 1])
  int count = whole + fraction, first = 0;
  while (first < count && DIGIT(first) == '0') ++first;
  char integer[NUMVALE_INT128_TEXT_MAX + 2];
  int length = 0;
  if (negative) integer[length++] = '-';
  if (first == count) {
    integer[length++] = '0';
  } else {
    int last = count; /* one past the last digit of the integer */
    if (exponent < 0) {
      if (-exponent > count - first) return -1;
      last = count + (int)exponent;
      for (int k = last; k < count; ++k)
        if (DIGIT(k) != '0') return -1;
    }
    long total = last - first + (exponent > 0 ? exponent : 0);
    if (total > NUMVALE_INT128_TEXT_MAX - 1) return 1;
    for (int k = first; k < last; ++k) integer[length++] = DIGIT(k);
    for (long k = 0; k < exponent; ++k) integer[length++] = '0';
  }
#undef DIGIT
  integer[length] = '\0';
  return Int128FromString(out, integer) ? 1 : 0;
}

/* Reads an argument as an integer: INTEGER; decimal text or a REAL whose
 * value is an integer. Returns as dec_argument does. */
static int int128_argument(sqlite3_context* context, const char* function,
                           sqlite3_value* value, Int128* out) {
  int read = -1;
  switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
      return 1;
    case SQLITE_INTEGER:
      int128_from_int64(out, sqlite3_value_int64(value));
      return 0;
    case SQLITE_FLOAT: {
      char text[32];
      if (real_text(sqlite3_value_double(value), text))
        read = int128_read_decimal(out, text, (int)strlen(text));
      break;
    }
    case SQLITE_TEXT: {
      const char* text = (const char*)sqlite3_value_text(value);
      if (!text) {
        sqlite3_result_error_nomem(context);
        return -1;
      }
      int size = sqlite3_value_bytes(value);
      if ((int)strlen(text) == size) {
        read = int128_read(out, text, size);
        if (read < 0) read = int128_read_decimal(out, text, size);
      }
      break;
    }
    default:
      break;
  }
  if (read == 0) return 0;
  result_error_argument(context, function, value,
                        read > 0 ? "is outside 128 bits" : "is not an integer");
  return -1;
}

static int int128_arguments(sqlite3_context* context, const char* function,
                            sqlite3_value** argv, Int128* a, Int128* b) {
  int left = int128_argument(context, function, argv[0], a);
  if (left < 0) return -1;
  int right = int128_argument(context, function, argv[1], b);
  if (right < 0) return -1;
  return left || right;
}

/* INTEGER when the value fits 64 bits, else its text. */
static void result_int128(sqlite3_context* context, const Int128* value) {
  uint8_t extension = (value->bytes[7] & 0x80) ? 0xFF : 0;
  int fits = 1;
  for (int i = 8; i < 16; ++i) fits &= value->bytes[i] == extension;
  if (fits) {
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= (uint64_t)value->bytes[i] << (8 * i);
    sqlite3_result_int64(context, (sqlite3_int64)bits);
  } else {
    char text[NUMVALE_INT128_TEXT_MAX];
    sqlite3_result_text(context, text, Int128ToString(value, text),
                        SQLITE_TRANSIENT);
  }
}

static void result_error_int128(sqlite3_context* context, const char* function,
                                const Int128* a, const char* operation,
                                const Int128* b, const char* fault) {
  char left[NUMVALE_INT128_TEXT_MAX + 1], right[NUMVALE_INT128_TEXT_MAX + 1];
  int128_text(a, left);
  int128_text(b, right);
  result_error(context, function, "%s %s %s %s", left, operation, right,
               fault);
}

/* *sum += value (or -= when subtract), wrapped to 128 bits; returns -1,
 * 0 or 1: how many times 2^128 the wrapped sum lies below the true one. */
static int int128_accumulate(Int128* sum, const Int128* value, int subtract) {
  Int128 addend = *value;
  if (!subtract)
    return Int128Add(&addend, sum) ? (int128_is_negative(value) ? -1 : 1) : 0;
  if (int128_is_minimum(value)) {
    /* sum - minimum = sum + 2^127: -minimum wraps to the minimum itself,
     * and adding it is the same modulo 2^128. */
    int was_negative = int128_is_negative(sum);
    Int128Add(&addend, sum);
    return was_negative ? 0 : 1;
  }
  int128_negate(&addend);
  return Int128Add(&addend, sum) ? (int128_is_negative(&addend) ? -1 : 1) : 0;
}

static void i128_function(sqlite3_context* context, int argc,
                          sqlite3_value** argv) {
  (void)argc;
  Int128 value;
  if (int128_argument(context, "i128", argv[0], &value) == 0)
    result_int128(context, &value);
}

static void i128_add_or_sub(sqlite3_context* context, sqlite3_value** argv,
                            const char* function, int subtract) {
  Int128 a, b;
  if (int128_arguments(context, function, argv, &a, &b) != 0) return;
  Int128 sum = a;
  if (int128_accumulate(&sum, &b, subtract))
    result_error_int128(context, function, &a, subtract ? "-" : "+", &b,
                        "is outside 128 bits");
  else
    result_int128(context, &sum);
}

static void i128_add_function(sqlite3_context* context, int argc,
                              sqlite3_value** argv) {
  (void)argc;
  i128_add_or_sub(context, argv, "i128_add", 0);
}

static void i128_sub_function(sqlite3_context* context, int argc,
                              sqlite3_value** argv) {
  (void)argc;
  i128_add_or_sub(context, argv, "i128_sub", 1);
}

static void i128_divide(sqlite3_context* context, sqlite3_value** argv,
                        const char* function, int remainder_wanted) {
  Int128 a, b;
  if (int128_arguments(context, function, argv, &a, &b) != 0) return;
  if (int128_is_zero(&b)) {
    result_error_int128(context, function, &a, remainder_wanted ? "%" : "/", &b,
                        "is a division by zero");
    return;
  }
  Int128 quotient = a, remainder;
  int overflow = Int128Div(&quotient, &b, &remainder);
  if (remainder_wanted)
    result_int128(context, &remainder);
  else if (overflow)
    result_error_int128(context, function, &a, "/", &b, "is outside 128 bits");
  else
    result_int128(context, &quotient);
}

static void i128_div_function(sqlite3_context* context, int argc,
                              sqlite3_value** argv) {
  (void)argc;
  i128_divide(context, argv, "i128_div", 0);
}

static void i128_mod_function(sqlite3_context* context, int argc,
                              sqlite3_value** argv) {
  (void)argc;
  i128_divide(context, argv, "i128_mod", 1);
}

static void i128_cmp_function(sqlite3_context* context, int argc,
                              sqlite3_value** argv) {
  (void)argc;
  Int128 a, b;
  if (int128_arguments(context, "i128_cmp", argv, &a, &b) == 0)
    sqlite3_result_int(context, Int128Compare(&a, &b));
}

/* The wrapped sum and how many times 2^128 it lies below the true one, so
 * that a partial sum may leave 128 bits as long as the result does not. */
typedef struct Int128Sum {
  Int128 wrapped;
  sqlite3_int64 wraps;
  sqlite3_int64 count;
} Int128Sum;

static void i128_sum_update(sqlite3_context* context, sqlite3_value** argv,
                            const char* function, int subtract) {
  Int128 value;
  if (int128_argument(context, function, argv[0], &value) != 0) return;
  Int128Sum* sum = sqlite3_aggregate_context(context, (int)sizeof(Int128Sum));
  if (!sum) {
    sqlite3_result_error_nomem(context);
    return;
  }
  sum->wraps += int128_accumulate(&sum->wrapped, &value, subtract);
  sum->count += subtract ? -1 : 1;
}

/* The state when it holds a sum within 128 bits, else NULL with an error
 * set or, for no values, nothing. */
static const Int128Sum* i128_sum_of(sqlite3_context* context,
                                    const char* function) {
  const Int128Sum* sum = sqlite3_aggregate_context(context, 0);
  if (!sum || sum->count == 0) return NULL;
  if (sum->wraps == 0) return sum;
  result_error(context, function, "the sum is outside 128 bits");
  return NULL;
}

static void i128_sum_step(sqlite3_context* context, int argc,
                          sqlite3_value** argv) {
  (void)argc;
  i128_sum_update(context, argv, "i128_sum", 0);
}

static void i128_sum_inverse(sqlite3_context* context, int argc,
                             sqlite3_value** argv) {
  (void)argc;
  i128_sum_update(context, argv, "i128_sum", 1);
}

static void i128_sum_result(sqlite3_context* context) {
  const Int128Sum* sum = i128_sum_of(context, "i128_sum");
  if (sum) result_int128(context, &sum->wrapped);
}

static void i128_avg_step(sqlite3_context* context, int argc,
                          sqlite3_value** argv) {
  (void)argc;
  i128_sum_update(context, argv, "i128_avg", 0);
}

static void i128_avg_inverse(sqlite3_context* context, int argc,
                             sqlite3_value** argv) {
  (void)argc;
  i128_sum_update(context, argv, "i128_avg", 1);
}

/* The sum's text read as a decimal (39 digits round to 34), over the
 * count. */
static void i128_avg_result(sqlite3_context* context) {
  const Int128Sum* sum = i128_sum_of(context, "i128_avg");
  if (!sum) return;
  char text[NUMVALE_INT128_TEXT_MAX + 1];
  int128_text(&sum->wrapped, text);
  Decfloat34 value, count;
  Decfloat34FromString(&value, text);
  snprintf(text, sizeof text, "%lld", (long long)sum->count);
  Decfloat34FromString(&count, text);
  Decfloat34Div(&value, &count);
  result_dec(context, &value);
}

/* ---- Collations ------------------------------------------------------ */

/* A collation gets text with a length and no NUL; the exports want a NUL.
 * Short texts are copied to the stack, long ones to the heap. */
typedef struct CollationText {
  char local[128];
  char* text;
} CollationText;

static const char* collation_text(CollationText* copy, const void* bytes,
                                  int size) {
  copy->text = copy->local;
  if (size == 0) {
    copy->local[0] = '\0';
    return copy->text;
  }
  if (memchr(bytes, '\0', (size_t)size)) return NULL;
  if ((size_t)size >= sizeof copy->local) copy->text = sqlite3_malloc(size + 1);
  if (!copy->text) return NULL;
  memcpy(copy->text, bytes, (size_t)size);
  copy->text[size] = '\0';
  return copy->text;
}

static void collation_done(CollationText* copy) {
  if (copy->text != copy->local) sqlite3_free(copy->text);
}

static int compare_bytes(const void* a, int a_size, const void* b, int b_size) {
  int shorter = a_size < b_size ? a_size : b_size;
  int common = shorter > 0 ? memcmp(a, b, (size_t)shorter) : 0;
  if (common) return common < 0 ? -1 : 1;
  return (a_size > b_size) - (a_size < b_size);
}

/* Kinds of text in collation order. */
enum { KIND_NUMBER, KIND_NAN, KIND_OTHER };

/* Numbers by value (rounded to 34 digits, so 1E+6145 is Infinity), then
 * NaNs, then text that is not a number; within a kind, and for equal
 * values, by the text's bytes. A text the heap cannot copy counts as not a
 * number. */
static int dec_collate(void* unused, int a_size, const void* a, int b_size,
                       const void* b) {
  (void)unused;
  CollationText a_copy, b_copy;
  const char* a_text = collation_text(&a_copy, a, a_size);
  const char* b_text = collation_text(&b_copy, b, b_size);
  Decfloat34 a_value, b_value;
  int a_kind = !a_text || (Decfloat34FromString(&a_value, a_text) &
                           NUMVALE_CONVERSION_SYNTAX)
                   ? KIND_OTHER
                   : (dec_is_nan(&a_value) ? KIND_NAN : KIND_NUMBER);
  int b_kind = !b_text || (Decfloat34FromString(&b_value, b_text) &
                           NUMVALE_CONVERSION_SYNTAX)
                   ? KIND_OTHER
                   : (dec_is_nan(&b_value) ? KIND_NAN : KIND_NUMBER);
  if (a_text) collation_done(&a_copy);
  if (b_text) collation_done(&b_copy);
  if (a_kind != b_kind) return a_kind < b_kind ? -1 : 1;
  if (a_kind == KIND_NUMBER) {
    int order = Decfloat34Compare(&a_value, &b_value);
    if (order) return order;
  }
  return compare_bytes(a, a_size, b, b_size);
}

/* Integers within 128 bits by value, then all other text; within a kind,
 * and for equal values, by the text's bytes. */
static int i128_collate(void* unused, int a_size, const void* a, int b_size,
                        const void* b) {
  (void)unused;
  CollationText a_copy, b_copy;
  const char* a_text = collation_text(&a_copy, a, a_size);
  const char* b_text = collation_text(&b_copy, b, b_size);
  Int128 a_value, b_value;
  int a_kind = a_text && int128_read(&a_value, a_text, a_size) == 0
                   ? KIND_NUMBER
                   : KIND_OTHER;
  int b_kind = b_text && int128_read(&b_value, b_text, b_size) == 0
                   ? KIND_NUMBER
                   : KIND_OTHER;
  if (a_text) collation_done(&a_copy);
  if (b_text) collation_done(&b_copy);
  if (a_kind != b_kind) return a_kind < b_kind ? -1 : 1;
  if (a_kind == KIND_NUMBER) {
    int order = Int128Compare(&a_value, &b_value);
    if (order) return order;
  }
  return compare_bytes(a, a_size, b, b_size);
}

/* ---- Registration ---------------------------------------------------- */

typedef void (*ScalarFunction)(sqlite3_context*, int, sqlite3_value**);
typedef void (*FinalFunction)(sqlite3_context*);

static const struct {
  const char* name;
  int arguments;
  ScalarFunction function;
} scalars[] = {
    {"dec", 1, dec_function},           {"dec_record", 1, dec_record_function},
    {"dec_add", 2, dec_add_function},   {"dec_sub", 2, dec_sub_function},
    {"dec_div", 2, dec_div_function},   {"dec_cmp", 2, dec_cmp_function},
    {"i128", 1, i128_function},         {"i128_add", 2, i128_add_function},
    {"i128_sub", 2, i128_sub_function}, {"i128_div", 2, i128_div_function},
    {"i128_mod", 2, i128_mod_function}, {"i128_cmp", 2, i128_cmp_function},
};

/* Aggregates; those with an inverse are window functions too, whose value
 * is the result of their final step. */
static const struct {
  const char* name;
  ScalarFunction step, inverse;
  FinalFunction final;
} aggregates[] = {
    {"dec_sum", dec_sum_step, dec_sum_inverse, dec_sum_result},
    {"dec_avg", dec_avg_step, dec_avg_inverse, dec_avg_result},
    {"dec_min", dec_min_step, NULL, dec_choice_final},
    {"dec_max", dec_max_step, NULL, dec_choice_final},
    {"i128_sum", i128_sum_step, i128_sum_inverse, i128_sum_result},
    {"i128_avg", i128_avg_step, i128_avg_inverse, i128_avg_result},
};

NUMVALE_SQLITE_EXPORT int sqlite3_numvalesqlite_init(
    sqlite3* db, char** error, const sqlite3_api_routines* api) {
  /* SQLite's table of functions is the module's one global, as its
   * extension interface has it (SQLITE_EXTENSION_INIT2), set without a
   * lock: every load from the same SQLite stores the same table. A load
   * by a second copy of SQLite in the process is refused, as its table
   * would replace the one the first copy's connections call through. */
  const sqlite3_api_routines* expected = NULL;
  if (!atomic_compare_exchange_strong(&sqlite3_api, &expected, api) &&
      expected != api) {
    if (error)
      *error =
          api->mprintf("numvale_sqlite is loaded by another SQLite already");
    return SQLITE_ERROR;
  }
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  int rc = SQLITE_OK;
  for (size_t i = 0; rc == SQLITE_OK && i < sizeof scalars / sizeof scalars[0];
       ++i)
    rc = sqlite3_create_function(db, scalars[i].name, scalars[i].arguments,
                                 flags, NULL, scalars[i].function, NULL, NULL);
  for (size_t i = 0;
       rc == SQLITE_OK && i < sizeof aggregates / sizeof aggregates[0]; ++i)
    rc = sqlite3_create_window_function(
        db, aggregates[i].name, 1, flags, NULL, aggregates[i].step,
        aggregates[i].final, aggregates[i].inverse ? aggregates[i].final : NULL,
        aggregates[i].inverse, NULL);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_collation(db, "dec", SQLITE_UTF8, NULL, dec_collate);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_collation(db, "i128", SQLITE_UTF8, NULL, i128_collate);
  return rc;
}
