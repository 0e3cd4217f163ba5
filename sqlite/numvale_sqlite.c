/* numvale_sqlite.c -- a loadable SQLite extension: exact decimal128 and
 * signed 128-bit integer functions, aggregates, keys and collations over
 * the library's exports and, for products, quantizing and signs, which the
 * exports lack, decNumber under the same context. docs/sqlite.md gives the
 * SQL surface and its rules.
 *
 * Every function keeps its state in its arguments or its aggregate context;
 * the one global is SQLite's function table, which the first load stores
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

#define DECNUMDIGITS 34
#include "decContext.h"
#include "decNumber.h"
#include "decimal128.h"

#include <sqlite3ext.h>
/* What SQLITE_EXTENSION_INIT1 declares, atomic: the first load stores it
 * by compare-and-swap, so loads on several threads at once do not race,
 * and calls read it (a plain load on x86-64). */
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

/* decNumber's records are in the host's byte order, the library's
 * little-endian. */
#define BIG_ENDIAN_HOST (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__)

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

/* Reads a value as a decimal: 0 when *out holds it, 1 for NULL; -1 when
 * it is none, with *fault what a message says of it, or NULL when memory
 * ran out. */
static int dec_read(sqlite3_value* value, Decfloat34* out, const char** fault) {
  char text[32];
  *fault = NULL;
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
      *fault = "cannot be read";
      return -1;
    case SQLITE_BLOB:
      if (sqlite3_value_bytes(value) == (int)sizeof out->bytes) {
        memcpy(out->bytes, sqlite3_value_blob(value), sizeof out->bytes);
        return 0;
      }
      *fault = "is not a 16-byte decimal record";
      return -1;
    default: {
      const char* chars = (const char*)sqlite3_value_text(value);
      if (!chars) return -1;
      uint32_t status = (int)strlen(chars) == sqlite3_value_bytes(value)
                            ? Decfloat34FromString(out, chars)
                            : NUMVALE_CONVERSION_SYNTAX;
      if (!(status & (NUMVALE_CONVERSION_SYNTAX | NUMVALE_OVERFLOW))) return 0;
      *fault = (status & NUMVALE_CONVERSION_SYNTAX) ? "is not a number"
                                                    : "overflows";
      return -1;
    }
  }
}

/* Reads an argument as a decimal: 0 when *out holds it, 1 for NULL (the
 * caller's result is NULL), -1 when an error was set. */
static int dec_argument(sqlite3_context* context, const char* function,
                        sqlite3_value* value, Decfloat34* out) {
  const char* fault;
  int read = dec_read(value, out, &fault);
  if (read >= 0) return read;
  if (fault)
    result_error_argument(context, function, value, fault);
  else
    sqlite3_result_error_nomem(context);
  return -1;
}

/* ---- decNumber, for what the exports do not do ----------------------- */

static void to_number(const Decfloat34* value, decNumber* number) {
  decimal128 record;
  for (int i = 0; i < 16; ++i)
    record.bytes[i] = value->bytes[BIG_ENDIAN_HOST ? 15 - i : i];
  decimal128ToNumber(&record, number);
}

static void from_number(const decNumber* number, decContext* context,
                        Decfloat34* value) {
  decimal128 record;
  decimal128FromNumber(&record, number, context);
  for (int i = 0; i < 16; ++i)
    value->bytes[i] = record.bytes[BIG_ENDIAN_HOST ? 15 - i : i];
}

/* The decimal128 context the exports use: 34 digits, half-even, clamped,
 * no traps. */
static decContext decimal128_context(void) {
  decContext context;
  decContextDefault(&context, DEC_INIT_DECIMAL128);
  context.traps = 0;
  return context;
}

/* ---- Decimal results ------------------------------------------------- */

/* The text of a decimal result: without an exponent when that form has at
 * most PLAIN_MAX characters, with every digit of the coefficient (2E+2 is
 * 200, 1E-7 is 0.0000001, 0E+3 is 0), so that SQLite's CAST reads the
 * value; else the scientific form. Returns the length. */
#define PLAIN_MAX 40
#define DEC_TEXT_SIZE                                        \
  (PLAIN_MAX + 1 > NUMVALE_DECIMAL_TEXT_SIZE ? PLAIN_MAX + 1 \
                                             : NUMVALE_DECIMAL_TEXT_SIZE)
static int dec_text(const Decfloat34* value, char text[DEC_TEXT_SIZE]) {
  char scientific[NUMVALE_DECIMAL_TEXT_SIZE];
  int length = Decfloat34ToString(value, scientific);
  const char* e = strchr(scientific, 'E');
  memcpy(text, scientific, (size_t)length + 1);
  /* Without an exponent the form is plain already; an infinity or NaN
   * has none. */
  if (!e || !dec_is_finite(value)) return length;
  const char* c = scientific;
  int negative = *c == '-';
  c += negative;
  char digits[34];
  int count = 0, after_point = 0, point = 0;
  for (; c < e; ++c) {
    if (*c == '.') {
      point = 1;
    } else {
      digits[count++] = *c;
      after_point += point;
    }
  }
  int exponent = atoi(e + 1) - after_point; /* of the last digit */
  /* A zero with a positive exponent is plain 0; one with a negative
   * exponent keeps its zeros after the point (0E-7 is 0.0000000). */
  int zero = count == 1 && digits[0] == '0' && exponent >= 0;
  int plain = negative + (zero            ? 1
                          : exponent >= 0 ? count + exponent
                                          : 2 - exponent);
  if (plain > PLAIN_MAX) return length;
  char* o = text;
  if (negative) *o++ = '-';
  if (zero) {
    *o++ = '0';
  } else if (exponent >= 0) {
    memcpy(o, digits, (size_t)count);
    o += count;
    memset(o, '0', (size_t)exponent);
    o += exponent;
  } else {
    /* Scientific form with a negative exponent means more zeros after the
     * point than digits: the adjusted exponent is below -6. */
    *o++ = '0';
    *o++ = '.';
    memset(o, '0', (size_t)(-exponent - count));
    o += -exponent - count;
    memcpy(o, digits, (size_t)count);
    o += count;
  }
  *o = '\0';
  return (int)(o - text);
}

static void result_dec(sqlite3_context* context, const Decfloat34* value) {
  char text[DEC_TEXT_SIZE];
  int length = dec_text(value, text);
  sqlite3_result_text(context, text, length, SQLITE_TRANSIENT);
}

static void result_error_dec2(sqlite3_context* context, const char* function,
                              const Decfloat34* a, const char* operation,
                              const Decfloat34* b, const char* fault) {
  char left[NUMVALE_DECIMAL_TEXT_SIZE], right[NUMVALE_DECIMAL_TEXT_SIZE];
  Decfloat34ToString(a, left);
  Decfloat34ToString(b, right);
  result_error(context, function, "%s %s %s %s", left, operation, right, fault);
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

static void dec_mul_function(sqlite3_context* context, int argc,
                             sqlite3_value** argv) {
  (void)argc;
  Decfloat34 a, b, product;
  if (dec_arguments(context, "dec_mul", argv, &a, &b) != 0) return;
  decNumber x, y, z;
  decContext decimal128 = decimal128_context();
  to_number(&a, &x);
  to_number(&b, &y);
  decNumberMultiply(&z, &x, &y, &decimal128);
  from_number(&z, &decimal128, &product);
  if (dec_is_finite(&a) && dec_is_finite(&b) && dec_is_infinite(&product))
    result_error_dec2(context, "dec_mul", &a, "*", &b, "overflows");
  else
    result_dec(context, &product);
}

/* decNumber applies its other operations (abs, minus) under the context
 * too: -0 becomes 0, as 0 - 0 is 0, and a signalling NaN quiet. */
static void dec_unary(sqlite3_context* context, sqlite3_value** argv,
                      const char* function,
                      decNumber* (*operation)(decNumber*, const decNumber*,
                                              decContext*)) {
  Decfloat34 value;
  if (dec_argument(context, function, argv[0], &value) != 0) return;
  decNumber x;
  decContext decimal128 = decimal128_context();
  to_number(&value, &x);
  operation(&x, &x, &decimal128);
  from_number(&x, &decimal128, &value);
  result_dec(context, &value);
}

static void dec_abs_function(sqlite3_context* context, int argc,
                             sqlite3_value** argv) {
  (void)argc;
  dec_unary(context, argv, "dec_abs", decNumberAbs);
}

static void dec_neg_function(sqlite3_context* context, int argc,
                             sqlite3_value** argv) {
  (void)argc;
  dec_unary(context, argv, "dec_neg", decNumberMinus);
}

/* dec, but NULL for what dec would refuse. */
static void dec_try_function(sqlite3_context* context, int argc,
                             sqlite3_value** argv) {
  (void)argc;
  Decfloat34 value;
  const char* fault;
  int read = dec_read(argv[0], &value, &fault);
  if (read == 0)
    result_dec(context, &value);
  else if (read < 0 && !fault)
    sqlite3_result_error_nomem(context);
}

/* The rounding modes by their SQL names; the first is the default. */
static const struct {
  const char* name;
  enum rounding rounding;
} rounding_modes[] = {
    {"half_up", DEC_ROUND_HALF_UP},     {"half_even", DEC_ROUND_HALF_EVEN},
    {"half_down", DEC_ROUND_HALF_DOWN}, {"up", DEC_ROUND_UP},
    {"down", DEC_ROUND_DOWN},           {"ceiling", DEC_ROUND_CEILING},
    {"floor", DEC_ROUND_FLOOR},
};
#define ROUNDING_MODE_NAMES \
  "half_up, half_even, half_down, up, down, ceiling or floor"

/* The exponents decNumber's quantize takes under the decimal128 context:
 * from the least subnormal exponent to the largest adjusted one. */
#define PLACES_MIN (-6144)
#define PLACES_MAX 6176

static int int128_argument(sqlite3_context* context, const char* function,
                           sqlite3_value* value, Int128* out);
static int int128_to_int64(const Int128* value, sqlite3_int64* out);

/* dec_round(x, places [, mode]): x quantized to the exponent -places. An
 * infinity or NaN stays as it is. */
static void dec_round_function(sqlite3_context* context, int argc,
                               sqlite3_value** argv) {
  Decfloat34 value;
  Int128 places_record;
  int read = dec_argument(context, "dec_round", argv[0], &value);
  if (read < 0) return;
  int places_read =
      int128_argument(context, "dec_round", argv[1], &places_record);
  if (places_read < 0) return;
  enum rounding rounding = rounding_modes[0].rounding;
  if (argc > 2) {
    if (sqlite3_value_type(argv[2]) == SQLITE_NULL) return;
    const char* mode = (const char*)sqlite3_value_text(argv[2]);
    if (!mode) {
      sqlite3_result_error_nomem(context);
      return;
    }
    size_t i = 0, modes = sizeof rounding_modes / sizeof rounding_modes[0];
    while (i < modes && (sqlite3_value_bytes(argv[2]) != (int)strlen(mode) ||
                         sqlite3_stricmp(mode, rounding_modes[i].name) != 0))
      ++i;
    if (i == modes) {
      result_error_argument(context, "dec_round", argv[2],
                            "is not a rounding mode (" ROUNDING_MODE_NAMES ")");
      return;
    }
    rounding = rounding_modes[i].rounding;
  }
  if (read || places_read) return;
  sqlite3_int64 places;
  if (!int128_to_int64(&places_record, &places) || places < PLACES_MIN ||
      places > PLACES_MAX) {
    char text[NUMVALE_INT128_TEXT_MAX + 1];
    text[Int128ToString(&places_record, text)] = '\0';
    result_error(context, "dec_round", "%s places is outside %d .. %d", text,
                 PLACES_MIN, PLACES_MAX);
    return;
  }
  if (dec_is_infinite(&value)) {
    result_dec(context, &value);
    return;
  }
  decNumber x, scale;
  decContext decimal128 = decimal128_context();
  decimal128.round = rounding;
  to_number(&value, &x);
  decNumberZero(&scale);
  scale.exponent = (int32_t)-places;
  /* The digits of the result before any carry. */
  sqlite3_int64 digits = x.exponent + x.digits + places;
  decNumberQuantize(&x, &x, &scale, &decimal128);
  if (!dec_is_nan(&value) && (decNumberIsNaN(&x) || decNumberIsInfinite(&x))) {
    /* Refused as too long, or, with few digits, rounded past the largest
     * exponent (9.5E+6144 to -6144 places), to a NaN or an infinity. */
    char text[NUMVALE_DECIMAL_TEXT_SIZE];
    Decfloat34ToString(&value, text);
    result_error(context, "dec_round", "%s to %lld places %s", text, places,
                 digits >= 34 ? "needs more than 34 digits" : "overflows");
    return;
  }
  decContext keep = decimal128_context();
  from_number(&x, &keep, &value);
  result_dec(context, &value);
}

/* dec_key(x): a BLOB whose bytes order as the values do, equal exactly
 * when the values are: a class byte (-Infinity, negative, zero, positive,
 * Infinity, NaN), then for a finite non-zero value its adjusted exponent
 * (biased, two bytes, high first) and its coefficient without trailing
 * zeros, two digits a byte (each byte 1 + 0 .. 99, the last digit pair
 * padded with 0) and a 0 byte, so that a coefficient that is a prefix of
 * another is the smaller; a negative value's bytes after the class are
 * inverted. Every zero and every NaN has one key. */
enum {
  KEY_NEGATIVE_INFINITY,
  KEY_NEGATIVE,
  KEY_ZERO,
  KEY_POSITIVE,
  KEY_POSITIVE_INFINITY,
  KEY_NAN
};
#define DEC_KEY_MAX (1 + 2 + 17 + 1)

static int dec_key(const Decfloat34* value, uint8_t key[DEC_KEY_MAX]) {
  int negative = dec_is_negative(value);
  if (dec_is_nan(value)) {
    key[0] = KEY_NAN;
    return 1;
  }
  if (dec_is_infinite(value)) {
    key[0] = negative ? KEY_NEGATIVE_INFINITY : KEY_POSITIVE_INFINITY;
    return 1;
  }
  decNumber number;
  to_number(value, &number);
  if (decNumberIsZero(&number)) {
    key[0] = KEY_ZERO;
    return 1;
  }
  uint8_t digits[34];
  decNumberGetBCD(&number, digits);
  int count = number.digits;
  while (digits[count - 1] == 0) --count;
  /* The adjusted exponent lies in -6176 .. 6144. */
  int adjusted = number.exponent + number.digits - 1 + 6176;
  int length = 0;
  key[length++] = negative ? KEY_NEGATIVE : KEY_POSITIVE;
  key[length++] = (uint8_t)(adjusted >> 8);
  key[length++] = (uint8_t)adjusted;
  for (int i = 0; i < count; i += 2)
    key[length++] =
        (uint8_t)(1 + 10 * digits[i] + (i + 1 < count ? digits[i + 1] : 0));
  key[length++] = 0;
  if (negative)
    for (int i = 1; i < length; ++i) key[i] = (uint8_t)~key[i];
  return length;
}

static void dec_key_function(sqlite3_context* context, int argc,
                             sqlite3_value** argv) {
  (void)argc;
  Decfloat34 value;
  if (dec_argument(context, "dec_key", argv[0], &value) != 0) return;
  uint8_t key[DEC_KEY_MAX];
  sqlite3_result_blob(context, key, dec_key(&value, key), SQLITE_TRANSIENT);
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

/* ---- Int128 ---------------------------------------------------------- */

static void int128_from_int64(Int128* out, sqlite3_int64 value) {
  uint64_t bits = (uint64_t)value;
  for (int i = 0; i < 8; ++i) out->bytes[i] = (uint8_t)(bits >> (8 * i));
  memset(out->bytes + 8, value < 0 ? 0xFF : 0, 8);
}

/* *out = value when it fits 64 bits; returns whether it does. */
static int int128_to_int64(const Int128* value, sqlite3_int64* out) {
  uint8_t extension = (value->bytes[7] & 0x80) ? 0xFF : 0;
  for (int i = 8; i < 16; ++i)
    if (value->bytes[i] != extension) return 0;
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= (uint64_t)value->bytes[i] << (8 * i);
  *out = (sqlite3_int64)bits;
  return 1;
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
  sqlite3_int64 small;
  if (int128_to_int64(value, &small)) {
    sqlite3_result_int64(context, small);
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
  result_error(context, function, "%s %s %s %s", left, operation, right, fault);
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

/* The compiler's 128-bit integers, for the product (every 64-bit target
 * of the module has them). */
__extension__ typedef __int128 Native128;
__extension__ typedef unsigned __int128 NativeUnsigned128;

static Native128 int128_native(const Int128* value) {
  NativeUnsigned128 bits = 0;
  for (int i = 15; i >= 0; --i) bits = bits << 8 | value->bytes[i];
  return (Native128)bits;
}

static void int128_from_native(Int128* out, Native128 value) {
  NativeUnsigned128 bits = (NativeUnsigned128)value;
  for (int i = 0; i < 16; ++i) out->bytes[i] = (uint8_t)(bits >> (8 * i));
}

static void i128_mul_function(sqlite3_context* context, int argc,
                              sqlite3_value** argv) {
  (void)argc;
  Int128 a, b, product;
  if (int128_arguments(context, "i128_mul", argv, &a, &b) != 0) return;
  Native128 result;
  if (__builtin_mul_overflow(int128_native(&a), int128_native(&b), &result)) {
    result_error_int128(context, "i128_mul", &a, "*", &b,
                        "is outside 128 bits");
    return;
  }
  int128_from_native(&product, result);
  result_int128(context, &product);
}

/* i128_key(x): the 16 bytes of x high first, its sign bit flipped, so that
 * SQLite's BLOB order is the numeric order whatever type the argument has
 * (an i128 result is INTEGER within 64 bits and TEXT beyond). */
static void i128_key_function(sqlite3_context* context, int argc,
                              sqlite3_value** argv) {
  (void)argc;
  Int128 value;
  if (int128_argument(context, "i128_key", argv[0], &value) != 0) return;
  uint8_t key[16];
  for (int i = 0; i < 16; ++i) key[i] = value.bytes[15 - i];
  key[0] ^= 0x80;
  sqlite3_result_blob(context, key, sizeof key, SQLITE_TRANSIENT);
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

/* ---- Least and greatest, also over sliding frames --------------------- */

/* How a decimal argument was given, kept in as few bytes as tell it: an
 * INTEGER or REAL by its value, a 16-byte BLOB by the record, a text that
 * is what Decfloat34ToString or dec_text writes of the record by that
 * alone (money texts such as 19.99 are), any other text by a copy. A
 * state may hold one of these for every row (the values of a frame that
 * can still be chosen), so each is small. */
enum {
  GIVEN_RECORD_ONLY,
  GIVEN_INTEGER,
  GIVEN_REAL,
  GIVEN_BLOB,
  GIVEN_SCIENTIFIC,
  GIVEN_PLAIN,
  GIVEN_TEXT
};

/* A value that may yet be chosen: its row's number among those the
 * aggregate was given, its record, and how it was given. */
typedef struct Candidate {
  sqlite3_int64 row;
  uint8_t record[16];
  int given;
  union {
    sqlite3_int64 integer;
    double real;
    char* text; /* GIVEN_TEXT: sqlite3_malloc'd, NUL-terminated */
  } as;
} Candidate;

static void candidate_forget(Candidate* candidate) {
  if (candidate->given == GIVEN_TEXT) sqlite3_free(candidate->as.text);
}

/* Sets how value was given; 0 when memory ran out. */
static int candidate_remember(Candidate* candidate, sqlite3_value* value) {
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
      candidate->given = GIVEN_INTEGER;
      candidate->as.integer = sqlite3_value_int64(value);
      return 1;
    case SQLITE_FLOAT:
      candidate->given = GIVEN_REAL;
      candidate->as.real = sqlite3_value_double(value);
      return 1;
    case SQLITE_BLOB:
      candidate->given = GIVEN_BLOB;
      return 1;
    default: {
      /* A text that read as a number holds no NUL. */
      const char* text = (const char*)sqlite3_value_text(value);
      char written[DEC_TEXT_SIZE];
      Decfloat34 record;
      memcpy(record.bytes, candidate->record, 16);
      Decfloat34ToString(&record, written);
      if (strcmp(text, written) == 0) {
        candidate->given = GIVEN_SCIENTIFIC;
        return 1;
      }
      dec_text(&record, written);
      if (strcmp(text, written) == 0) {
        candidate->given = GIVEN_PLAIN;
        return 1;
      }
      size_t size = strlen(text) + 1;
      candidate->as.text = sqlite3_malloc64(size);
      if (!candidate->as.text) return 0;
      memcpy(candidate->as.text, text, size);
      candidate->given = GIVEN_TEXT;
      return 1;
    }
  }
}

/* The candidate as its argument was given. */
static void result_candidate(sqlite3_context* context,
                             const Candidate* candidate) {
  Decfloat34 record;
  memcpy(record.bytes, candidate->record, 16);
  char text[DEC_TEXT_SIZE];
  switch (candidate->given) {
    case GIVEN_INTEGER:
      sqlite3_result_int64(context, candidate->as.integer);
      return;
    case GIVEN_REAL:
      sqlite3_result_double(context, candidate->as.real);
      return;
    case GIVEN_BLOB:
      sqlite3_result_blob(context, record.bytes, 16, SQLITE_TRANSIENT);
      return;
    case GIVEN_SCIENTIFIC:
      sqlite3_result_text(context, text, Decfloat34ToString(&record, text),
                          SQLITE_TRANSIENT);
      return;
    case GIVEN_PLAIN:
      sqlite3_result_text(context, text, dec_text(&record, text),
                          SQLITE_TRANSIENT);
      return;
    case GIVEN_TEXT:
      sqlite3_result_text(context, candidate->as.text, -1, SQLITE_TRANSIENT);
      return;
    default: {
      Int128 value;
      memcpy(value.bytes, candidate->record, 16);
      result_int128(context, &value);
    }
  }
}

/* A queue of candidates in row order, in a ring of 2^k entries. */
typedef struct Candidates {
  Candidate* items;
  sqlite3_int64 capacity, first, count;
} Candidates;

static Candidate* candidate_at(const Candidates* queue, sqlite3_int64 i) {
  return &queue->items[(queue->first + i) & (queue->capacity - 1)];
}

static int candidates_push(Candidates* queue, const Candidate* candidate) {
  if (queue->count == queue->capacity) {
    sqlite3_int64 capacity = queue->capacity ? 2 * queue->capacity : 4;
    Candidate* items =
        sqlite3_malloc64((sqlite3_uint64)capacity * sizeof(Candidate));
    if (!items) return 0;
    for (sqlite3_int64 i = 0; i < queue->count; ++i)
      items[i] = *candidate_at(queue, i);
    sqlite3_free(queue->items);
    queue->items = items;
    queue->capacity = capacity;
    queue->first = 0;
  }
  ++queue->count;
  *candidate_at(queue, queue->count - 1) = *candidate;
  return 1;
}

static void candidates_pop_front(Candidates* queue) {
  candidate_forget(candidate_at(queue, 0));
  queue->first = (queue->first + 1) & (queue->capacity - 1);
  --queue->count;
}

static void candidates_pop_back(Candidates* queue) {
  candidate_forget(candidate_at(queue, queue->count - 1));
  --queue->count;
}

static void candidates_free(Candidates* queue) {
  while (queue->count) candidates_pop_front(queue);
  sqlite3_free(queue->items);
  queue->items = NULL;
  queue->capacity = 0;
}

/* The state of dec_min, dec_max, i128_min and i128_max: the numbers that
 * may yet be chosen, in row order, each better than all after it (a
 * number is dropped when a better one comes, as it cannot be chosen
 * again while that one stays in the frame; one equal to it does not drop
 * it, as the first of equal values is chosen); apart from them the NaNs,
 * chosen only while the frame holds no number. Rows leave a sliding frame
 * in the order they came, so the row leaving is the one counted by
 * removed. */
typedef struct Choice {
  Candidates numbers, nans;
  sqlite3_int64 added, removed;
} Choice;

typedef struct ChoiceKind {
  const char* function;
  int sign; /* -1 for the least, 1 for the greatest */
  int decimal;
} ChoiceKind;

static int candidate_better(const ChoiceKind* kind, const uint8_t* a,
                            const uint8_t* b) {
  int order = kind->decimal ? Decfloat34Compare((const Decfloat34*)a,
                                                (const Decfloat34*)b)
                            : Int128Compare((const Int128*)a, (const Int128*)b);
  return order == kind->sign;
}

static void choice_step(sqlite3_context* context, sqlite3_value** argv,
                        const ChoiceKind* kind) {
  Choice* choice = sqlite3_aggregate_context(context, (int)sizeof(Choice));
  if (!choice) {
    sqlite3_result_error_nomem(context);
    return;
  }
  Candidate candidate = {choice->added++, {0}, GIVEN_RECORD_ONLY, {0}};
  int read;
  Decfloat34 decimal;
  Int128 integer;
  if (kind->decimal) {
    read = dec_argument(context, kind->function, argv[0], &decimal);
    memcpy(candidate.record, decimal.bytes, 16);
  } else {
    read = int128_argument(context, kind->function, argv[0], &integer);
    memcpy(candidate.record, integer.bytes, 16);
  }
  if (read != 0) return;
  if (kind->decimal && !candidate_remember(&candidate, argv[0])) {
    sqlite3_result_error_nomem(context);
    return;
  }
  Candidates* queue = &choice->numbers;
  if (kind->decimal && dec_is_nan(&decimal)) {
    queue = &choice->nans;
  } else {
    while (queue->count &&
           candidate_better(kind, candidate.record,
                            candidate_at(queue, queue->count - 1)->record))
      candidates_pop_back(queue);
  }
  if (!candidates_push(queue, &candidate)) {
    candidate_forget(&candidate);
    sqlite3_result_error_nomem(context);
  }
}

static void choice_inverse(sqlite3_context* context, int argc,
                           sqlite3_value** argv) {
  (void)argc;
  (void)argv;
  Choice* choice = sqlite3_aggregate_context(context, 0);
  if (!choice) return;
  sqlite3_int64 leaving = choice->removed++;
  Candidates* queues[] = {&choice->numbers, &choice->nans};
  for (int i = 0; i < 2; ++i)
    if (queues[i]->count && candidate_at(queues[i], 0)->row == leaving)
      candidates_pop_front(queues[i]);
}

static void choice_value(sqlite3_context* context) {
  Choice* choice = sqlite3_aggregate_context(context, 0);
  if (!choice) return;
  const Candidates* queue =
      choice->numbers.count ? &choice->numbers : &choice->nans;
  if (queue->count) result_candidate(context, candidate_at(queue, 0));
}

static void choice_final(sqlite3_context* context) {
  choice_value(context);
  Choice* choice = sqlite3_aggregate_context(context, 0);
  if (!choice) return;
  candidates_free(&choice->numbers);
  candidates_free(&choice->nans);
}

static const ChoiceKind dec_min_kind = {"dec_min", -1, 1},
                        dec_max_kind = {"dec_max", 1, 1},
                        i128_min_kind = {"i128_min", -1, 0},
                        i128_max_kind = {"i128_max", 1, 0};

static void dec_min_step(sqlite3_context* context, int argc,
                         sqlite3_value** argv) {
  (void)argc;
  choice_step(context, argv, &dec_min_kind);
}

static void dec_max_step(sqlite3_context* context, int argc,
                         sqlite3_value** argv) {
  (void)argc;
  choice_step(context, argv, &dec_max_kind);
}

static void i128_min_step(sqlite3_context* context, int argc,
                          sqlite3_value** argv) {
  (void)argc;
  choice_step(context, argv, &i128_min_kind);
}

static void i128_max_step(sqlite3_context* context, int argc,
                          sqlite3_value** argv) {
  (void)argc;
  choice_step(context, argv, &i128_max_kind);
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
    {"dec", 1, dec_function},
    {"dec_record", 1, dec_record_function},
    {"dec_add", 2, dec_add_function},
    {"dec_sub", 2, dec_sub_function},
    {"dec_mul", 2, dec_mul_function},
    {"dec_div", 2, dec_div_function},
    {"dec_cmp", 2, dec_cmp_function},
    {"dec_round", 2, dec_round_function},
    {"dec_round", 3, dec_round_function},
    {"dec_abs", 1, dec_abs_function},
    {"dec_neg", 1, dec_neg_function},
    {"dec_try", 1, dec_try_function},
    {"dec_key", 1, dec_key_function},
    {"i128", 1, i128_function},
    {"i128_add", 2, i128_add_function},
    {"i128_sub", 2, i128_sub_function},
    {"i128_mul", 2, i128_mul_function},
    {"i128_div", 2, i128_div_function},
    {"i128_mod", 2, i128_mod_function},
    {"i128_cmp", 2, i128_cmp_function},
    {"i128_key", 1, i128_key_function},
};

/* Aggregates, all window functions too; the value of a frame is value's,
 * the last of a group final's. */
static const struct {
  const char* name;
  ScalarFunction step, inverse;
  FinalFunction value, final;
} aggregates[] = {
    {"dec_sum", dec_sum_step, dec_sum_inverse, dec_sum_result, dec_sum_result},
    {"dec_avg", dec_avg_step, dec_avg_inverse, dec_avg_result, dec_avg_result},
    {"dec_min", dec_min_step, choice_inverse, choice_value, choice_final},
    {"dec_max", dec_max_step, choice_inverse, choice_value, choice_final},
    {"i128_sum", i128_sum_step, i128_sum_inverse, i128_sum_result,
     i128_sum_result},
    {"i128_avg", i128_avg_step, i128_avg_inverse, i128_avg_result,
     i128_avg_result},
    {"i128_min", i128_min_step, choice_inverse, choice_value, choice_final},
    {"i128_max", i128_max_step, choice_inverse, choice_value, choice_final},
};

NUMVALE_SQLITE_EXPORT int sqlite3_numvalesqlite_init(
    sqlite3* db, char** error, const sqlite3_api_routines* api) {
  /* SQLite's table of functions is the module's one global, as its
   * extension interface has it (SQLITE_EXTENSION_INIT2), set by the first
   * load with no lock, SQLite's or the host's: later loads from the same
   * SQLite find the same table. A load by a second copy of SQLite in the
   * process is refused, as its table would replace the one the first
   * copy's connections call through. */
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
        aggregates[i].final, aggregates[i].value, aggregates[i].inverse, NULL);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_collation(db, "dec", SQLITE_UTF8, NULL, dec_collate);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_collation(db, "i128", SQLITE_UTF8, NULL, i128_collate);
  return rc;
}
