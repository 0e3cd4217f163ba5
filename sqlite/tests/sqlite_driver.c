/* sqlite_driver.c -- runs the extension in SQLite's library, in-process, so
 * that the sanitizer builds and valgrind see its every call.
 *
 *   sqlite_driver cases FILE   the statements of a case file (run_cases.py
 *                              gives the format) and their results
 *   sqlite_driver threads      eight threads, each with its own connection
 *   sqlite_driver sql SQL      prints what SQL prints, in the same format
 *   sqlite_driver app-mutex    loads the module into connections while the
 *                              program holds SQLite's application mutex
 *   sqlite_driver bytes        random bytes, as TEXT and as BLOB, into every
 *                              function: each call gives a value or an
 *                              error in printable ASCII that names it
 *   sqlite_driver              cases (the case file of the source tree),
 *                              threads and bytes
 *
 * Exits 0 when every result is the expected one. "--locale NAME" before the
 * command runs it in a host whose locale is NAME (setlocale(LC_ALL)), for
 * one with a decimal comma; it exits 77 (a skipped test) when NAME cannot
 * be set or its decimal point is not a comma. */
#include <locale.h>
#include <pthread.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Under valgrind, whose x87 arithmetic has only double precision, SQLite
 * reads some REAL literals to a neighbouring double; the cases that need
 * the last bit are marked and skipped there. */
#if defined(__has_include)
#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#define UNDER_VALGRIND() RUNNING_ON_VALGRIND
#endif
#endif
#ifndef UNDER_VALGRIND
#define UNDER_VALGRIND() 0
#endif

/* Output of one case: rows of columns joined by '|', NULL as NULL, or
 * "error: " and SQLite's message. */
typedef struct Output {
  char* text;
  size_t size, capacity;
} Output;

static void append(Output* out, const char* text, size_t size) {
  if (out->size + size + 1 > out->capacity) {
    out->capacity = 2 * (out->size + size + 1);
    out->text = realloc(out->text, out->capacity);
    if (!out->text) abort();
  }
  memcpy(out->text + out->size, text, size);
  out->size += size;
  out->text[out->size] = '\0';
}

static void append_text(Output* out, const char* text) {
  append(out, text, strlen(text));
}

static sqlite3* open_connection(void) {
  sqlite3* db = NULL;
  char* error = NULL;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK ||
      sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 1, NULL) !=
          SQLITE_OK ||
      sqlite3_load_extension(db, NUMVALE_SQLITE_MODULE, NULL, &error) !=
          SQLITE_OK) {
    fprintf(stderr, "cannot load %s: %s\n", NUMVALE_SQLITE_MODULE,
            error ? error : sqlite3_errmsg(db));
    exit(2);
  }
  return db;
}

/* Runs every statement of sql; the output stops at the first error. */
static void run(sqlite3* db, const char* sql, Output* out) {
  out->size = 0;
  append(out, "", 0);
  while (*sql) {
    sqlite3_stmt* statement = NULL;
    const char* rest = NULL;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, &rest);
    while (rc == SQLITE_OK && statement) {
      if ((rc = sqlite3_step(statement)) != SQLITE_ROW) break;
      rc = SQLITE_OK;
      for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        const char* text = (const char*)sqlite3_column_text(statement, i);
        if (i) append_text(out, "|");
        append_text(out, sqlite3_column_type(statement, i) == SQLITE_NULL
                             ? "NULL"
                             : text);
      }
      append_text(out, "\n");
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
      append_text(out, "error: ");
      append_text(out, sqlite3_errmsg(db));
      append_text(out, "\n");
      return;
    }
    sql = rest;
  }
}

static char* read_file(const char* path) {
  FILE* file = fopen(path, "rb");
  if (!file) {
    perror(path);
    exit(2);
  }
  Output all = {0};
  char buffer[4096];
  size_t size;
  while ((size = fread(buffer, 1, sizeof buffer, file)) > 0)
    append(&all, buffer, size);
  fclose(file);
  append(&all, "", 0);
  return all.text;
}

/* A case: comment lines (#), one line of SQL, then the expected output
 * lines up to a blank line. */
/* Marks a case whose REAL literals SQLite reads with its extended-precision
 * arithmetic. */
#define X87_MARK "-- x87"

static int run_cases(const char* path) {
  char* text = read_file(path);
  int cases = 0, failures = 0;
  Output expected = {0}, actual = {0};
  char* line = text;
  int line_number = 0;
  while (*line) {
    char* end = strchr(line, '\n');
    if (end) *end = '\0';
    ++line_number;
    char* next = end ? end + 1 : line + strlen(line);
    if (*line == '\0' || *line == '#') {
      line = next;
      continue;
    }
    const char* sql = line;
    int sql_line = line_number;
    expected.size = 0;
    append(&expected, "", 0);
    line = next;
    while (*line && *line != '\n') {
      end = strchr(line, '\n');
      if (end) *end = '\0';
      ++line_number;
      append_text(&expected, line);
      append_text(&expected, "\n");
      line = end ? end + 1 : line + strlen(line);
    }
    if (strstr(sql, X87_MARK) && UNDER_VALGRIND()) {
      printf("%s:%d: skipped under valgrind: %s\n", path, sql_line, sql);
      continue;
    }
    sqlite3* db = open_connection();
    run(db, sql, &actual);
    sqlite3_close(db);
    ++cases;
    if (strcmp(actual.text, expected.text) != 0) {
      ++failures;
      fprintf(stderr, "%s:%d: %s\nexpected:\n%sgot:\n%s\n", path, sql_line, sql,
              expected.text, actual.text);
    }
  }
  free(expected.text);
  free(actual.text);
  free(text);
  printf("%s: %d cases, %d failed\n", path, cases, failures);
  return failures == 0 && cases > 0;
}

/* ---- Threads --------------------------------------------------------- */

enum { THREADS = 8, ROUNDS = 25, ROWS = 1000 };

__extension__ typedef unsigned __int128 Unsigned128;

typedef struct Job {
  int index;
  int failures;
} Job;

/* Each thread sums its own cents, (index * ROWS + i) / 100 for i = 1 ..
 * ROWS, as decimals and as 128-bit integers times 10^22 - 1, and orders
 * them by the decimal collation; the expected figures are the compiler's
 * integer arithmetic. */
static void* thread_main(void* argument) {
  Job* job = argument;
  sqlite3* db = open_connection();
  Output out = {0};
  long long first = (long long)job->index * ROWS + 1, last = first + ROWS - 1;
  long long cents = (first + last) * ROWS / 2;
  Unsigned128 scaled =
      (Unsigned128)cents * 10000000000000000000u * 1000 - (Unsigned128)cents;
  char expected[256], sql[1024], scaled_text[48];
  int length = 0;
  char digits[48];
  do {
    digits[length++] = (char)('0' + (int)(scaled % 10));
    scaled /= 10;
  } while (scaled);
  for (int i = 0; i < length; ++i) scaled_text[i] = digits[length - 1 - i];
  scaled_text[length] = '\0';
  snprintf(expected, sizeof expected,
           "%lld.%02lld|%s|%lld.%02lld|%lld.%02lld\n", cents / 100, cents % 100,
           scaled_text, first / 100, first % 100, last / 100, last % 100);
  snprintf(sql, sizeof sql,
           "WITH RECURSIVE n(i) AS (SELECT %lld UNION ALL SELECT i + 1 FROM n "
           "WHERE i < %lld),"
           " v(d, w) AS (SELECT printf('%%d.%%02d', i / 100, i %% 100),"
           "                    i128_sub(printf('%%d%%022d', i, 0), i) FROM n)"
           " SELECT dec_sum(d), i128_sum(w),"
           " (SELECT d FROM v ORDER BY d COLLATE dec LIMIT 1),"
           " (SELECT d FROM v ORDER BY d COLLATE dec DESC LIMIT 1) FROM v",
           first, last);
  for (int round = 0; round < ROUNDS; ++round) {
    run(db, sql, &out);
    if (strcmp(out.text, expected) != 0) {
      if (job->failures++ == 0)
        fprintf(stderr, "thread %d: expected %sgot %s", job->index, expected,
                out.text);
    }
  }
  free(out.text);
  sqlite3_close(db);
  return NULL;
}

static int run_threads(void) {
  pthread_t threads[THREADS];
  Job jobs[THREADS];
  for (int i = 0; i < THREADS; ++i) {
    jobs[i] = (Job){i, 0};
    if (pthread_create(&threads[i], NULL, thread_main, &jobs[i]) != 0) return 0;
  }
  int failures = 0;
  for (int i = 0; i < THREADS; ++i) {
    pthread_join(threads[i], NULL);
    failures += jobs[i].failures;
  }
  printf("threads: %d threads x %d rounds, %d failed\n", THREADS, ROUNDS,
         failures);
  return failures == 0;
}

/* SQLite leaves its SQLITE_MUTEX_STATIC_APP* mutexes to the program: one
 * that holds one while it opens connections must not wait on a module. */
static int run_holding_app_mutex(void) {
  static const int mutexes[] = {SQLITE_MUTEX_STATIC_APP1,
                                SQLITE_MUTEX_STATIC_APP2,
                                SQLITE_MUTEX_STATIC_APP3};
  int failures = 0;
  for (size_t i = 0; i < sizeof mutexes / sizeof mutexes[0]; ++i) {
    sqlite3_mutex* mutex = sqlite3_mutex_alloc(mutexes[i]);
    sqlite3_mutex_enter(mutex);
    sqlite3* db = open_connection();
    Output out = {0};
    run(db, "SELECT dec_add('0.10', '0.20')", &out);
    failures += strcmp(out.text, "0.30\n") != 0;
    free(out.text);
    sqlite3_close(db);
    sqlite3_mutex_leave(mutex);
  }
  printf("app-mutex: loaded while holding each application mutex, %d failed\n",
         failures);
  return failures == 0;
}

/* ---- Random bytes ---------------------------------------------------- */

static const struct {
  const char* name;
  int arguments;
} functions[] = {
    {"dec", 1},       {"dec_record", 1}, {"dec_try", 1},  {"dec_abs", 1},
    {"dec_neg", 1},   {"dec_key", 1},    {"dec_add", 2},  {"dec_sub", 2},
    {"dec_mul", 2},   {"dec_div", 2},    {"dec_cmp", 2},  {"dec_round", 2},
    {"dec_round", 3}, {"i128", 1},       {"i128_key", 1}, {"i128_add", 2},
    {"i128_sub", 2},  {"i128_mul", 2},   {"i128_div", 2}, {"i128_mod", 2},
    {"i128_cmp", 2},
};

enum { BYTE_CALLS = 20000 };

static int run_random_bytes(void) {
  sqlite3* db = open_connection();
  unsigned long long state = 0x9E3779B97F4A7C15ull;
  int failures = 0;
  for (int call = 0; call < BYTE_CALLS; ++call) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    size_t f = (size_t)(state >> 33) % (sizeof functions / sizeof functions[0]);
    char sql[96];
    int length = snprintf(sql, sizeof sql, "SELECT %s(", functions[f].name);
    for (int i = 0; i < functions[f].arguments; ++i)
      length += snprintf(sql + length, sizeof sql - (size_t)length, "%s?",
                         i ? ", " : "");
    snprintf(sql + length, sizeof sql - (size_t)length, ")");
    sqlite3_stmt* statement = NULL;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, NULL) != SQLITE_OK) abort();
    for (int i = 0; i < functions[f].arguments; ++i) {
      static const int sizes[] = {0, 1, 2, 3, 16, 16, 16, 70};
      unsigned char bytes[70];
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      int size = sizes[(state >> 40) % 8];
      for (int j = 0; j < size; ++j) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        bytes[j] = (unsigned char)(state >> 56);
      }
      if ((state >> 35) & 1)
        sqlite3_bind_blob(statement, i + 1, bytes, size, SQLITE_TRANSIENT);
      else
        sqlite3_bind_text(statement, i + 1, (const char*)bytes, size,
                          SQLITE_TRANSIENT);
    }
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW) {
      const char* message = sqlite3_errmsg(db);
      size_t name = strlen(functions[f].name);
      int printable = strncmp(message, functions[f].name, name) == 0 &&
                      message[name] == ':';
      for (const char* c = message; *c; ++c)
        printable &= *c >= ' ' && *c <= '~';
      if (!printable && failures++ < 10)
        fprintf(stderr,
                "%s: message not in printable ASCII or not naming it: %s\n",
                sql, message);
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  printf("bytes: %d calls with random arguments, %d failed\n", BYTE_CALLS,
         failures);
  return failures == 0;
}

int main(int argc, char** argv) {
  if (argc >= 3 && strcmp(argv[1], "--locale") == 0) {
    if (!setlocale(LC_ALL, argv[2])) {
      printf("skipped: the locale %s cannot be set\n", argv[2]);
      return 77;
    }
    const char* point = localeconv()->decimal_point;
    if (strcmp(point, ",") != 0) {
      printf("skipped: the locale %s has the decimal point '%s', not ','\n",
             argv[2], point);
      return 77;
    }
    /* The host's own printf writes the comma. */
    char check[8];
    snprintf(check, sizeof check, "%.1f", 1.5);
    printf("locale %s: 1.5 prints as %s\n", argv[2], check);
    argc -= 2;
    argv += 2;
  }
  int ok;
  if (argc == 3 && strcmp(argv[1], "cases") == 0)
    ok = run_cases(argv[2]);
  else if (argc == 2 && strcmp(argv[1], "threads") == 0)
    ok = run_threads();
  else if (argc == 2 && strcmp(argv[1], "app-mutex") == 0)
    ok = run_holding_app_mutex();
  else if (argc == 2 && strcmp(argv[1], "bytes") == 0)
    ok = run_random_bytes();
  else if (argc == 3 && strcmp(argv[1], "sql") == 0) {
    sqlite3* db = open_connection();
    Output out = {0};
    run(db, argv[2], &out);
    fputs(out.text, stdout);
    free(out.text);
    sqlite3_close(db);
    ok = 1;
  } else if (argc == 1)
    ok = run_cases(NUMVALE_SQLITE_CASES) & run_threads() & run_random_bytes();
  else {
    fprintf(stderr, "usage: %s [cases FILE | threads]\n", argv[0]);
    return 2;
  }
  return ok ? 0 : 1;
}
