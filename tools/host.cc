// numvale-host: a small host program for the library.
//
// It loads the library by path at run time (dlopen / LoadLibrary), finds
// each export by name, and runs one operation from the command line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "numvale.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

constexpr int kUsageError = 2;
constexpr int kLibraryError = 3;

const char kUsage[] =
    "usage: numvale-host LIBRARY COMMAND [ARGUMENTS]\n"
    "\n"
    "LIBRARY is the path of the shared library (libnumvale.so, Numvale.dll).\n"
    "Decimal texts are read as the library reads them (invalid text is NaN).\n"
    "\n"
    "  demo              2.50 + 1.5 through records, printed as 4.00\n"
    "  read TEXT         decimal text to a Decfloat34: bytes, text, status\n"
    "  uint N            Decfloat34 of an unsigned 32-bit integer\n"
    "  widen HEX         decimal64 (16 hex digits, most significant first)\n"
    "                    widened to a Decfloat34\n"
    "  add A B           Decfloat34 A + B\n"
    "  div A B           Decfloat34 A / B\n"
    "  compare A B       Decfloat34 order of A and B: -1, 0 or 1\n"
    "  text-add A B      decimal texts A + B, in engineering form\n"
    "  text-compare A B  order of decimal texts A and B\n"
    "  compare64 HEX HEX order of two decimal64 records\n"
    "  int-read TEXT     integer text to an Int128: bytes, value, result\n"
    "  int-add A B       Int128 A + B and the overflow result\n"
    "  int-div A B       Int128 quotient and remainder of A / B\n"
    "  int-compare A B   Int128 order of A and B\n";

class Library {
 public:
  explicit Library(const char* path) {
#if defined(_WIN32)
    handle_ = reinterpret_cast<void*>(LoadLibraryA(path));
#else
    handle_ = dlopen(path, RTLD_NOW | RTLD_LOCAL);
#endif
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  ~Library() {
    if (!handle_) return;
#if defined(_WIN32)
    FreeLibrary(reinterpret_cast<HMODULE>(handle_));
#else
    dlclose(handle_);
#endif
  }

  bool loaded() const { return handle_ != nullptr; }

  // The export of that name, or exit with a message naming it.
  template <typename Function>
  Function* Find(const char* name) const {
#if defined(_WIN32)
    auto address = GetProcAddress(reinterpret_cast<HMODULE>(handle_), name);
#else
    void* address = dlsym(handle_, name);
#endif
    if (!address) {
      std::fprintf(stderr, "numvale-host: the library has no export %s\n",
                   name);
      std::exit(kLibraryError);
    }
    Function* function;
    std::memcpy(&function, &address, sizeof function);
    return function;
  }

 private:
  void* handle_ = nullptr;
};

#define FIND(library, name) (library).Find<decltype(name)>(#name)

template <typename Record>
void PrintBytes(const char* label, const Record& record) {
  std::printf("%s", label);
  for (unsigned char byte : record.bytes) std::printf(" %02X", byte);
  std::printf("\n");
}

void PrintStatus(uint32_t status) {
  static const struct {
    uint32_t bit;
    const char* name;
  } kFlags[] = {
      {NUMVALE_CONVERSION_SYNTAX, "Conversion_syntax"},
      {NUMVALE_DIVISION_BY_ZERO, "Division_by_zero"},
      {NUMVALE_DIVISION_IMPOSSIBLE, "Division_impossible"},
      {NUMVALE_DIVISION_UNDEFINED, "Division_undefined"},
      {NUMVALE_INSUFFICIENT_STORAGE, "Insufficient_storage"},
      {NUMVALE_INEXACT, "Inexact"},
      {NUMVALE_INVALID_CONTEXT, "Invalid_context"},
      {NUMVALE_INVALID_OPERATION, "Invalid_operation"},
      {NUMVALE_OVERFLOW, "Overflow"},
      {NUMVALE_CLAMPED, "Clamped"},
      {NUMVALE_ROUNDED, "Rounded"},
      {NUMVALE_SUBNORMAL, "Subnormal"},
      {NUMVALE_UNDERFLOW, "Underflow"},
  };
  std::printf("status: 0x%08X", static_cast<unsigned>(status));
  for (const auto& flag : kFlags) {
    if (status & flag.bit) std::printf(" %s", flag.name);
  }
  std::printf("%s\n", status ? "" : " (exact)");
}

bool ParseHex64(const char* text, Decfloat16* record) {
  if (std::strlen(text) != 16) return false;
  uint64_t bits = 0;
  for (const char* p = text; *p; ++p) {
    int digit;
    if (*p >= '0' && *p <= '9') {
      digit = *p - '0';
    } else if (*p >= 'a' && *p <= 'f') {
      digit = *p - 'a' + 10;
    } else if (*p >= 'A' && *p <= 'F') {
      digit = *p - 'A' + 10;
    } else {
      return false;
    }
    bits = bits << 4 | static_cast<uint64_t>(digit);
  }
  for (int i = 0; i < 8; ++i) {
    record->bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
  }
  return true;
}

bool ParseUInt32(const char* text, uint32_t* value) {
  if (!*text) return false;
  uint64_t v = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    v = v * 10 + static_cast<uint64_t>(*p - '0');
    if (v > 0xFFFFFFFFu) return false;
  }
  *value = static_cast<uint32_t>(v);
  return true;
}

class Host {
 public:
  explicit Host(const Library& library) : lib_(library) {}

  Decfloat34 Read(const char* text) const {
    Decfloat34 record;
    FIND(lib_, Decfloat34FromString)(&record, text);
    return record;
  }

  std::string Text(const Decfloat34& record) const {
    char text[NUMVALE_DECIMAL_TEXT_SIZE];
    FIND(lib_, Decfloat34ToString)(&record, text);
    return text;
  }

  void PrintRecord(const Decfloat34& record) const {
    PrintBytes("bytes:", record);
    std::printf("text: %s\n", Text(record).c_str());
  }

  Int128 ReadInt(const char* text) const {
    Int128 record;
    FIND(lib_, Int128FromString)(&record, text);
    return record;
  }

  std::string IntText(const Int128& record) const {
    char text[NUMVALE_INT128_TEXT_MAX];
    const int32_t n = FIND(lib_, Int128ToString)(&record, text);
    return std::string(text, static_cast<size_t>(n));
  }

  const Library& lib() const { return lib_; }

 private:
  const Library& lib_;
};

int Run(const Host& host, const std::string& command, int argc, char** argv) {
  const Library& lib = host.lib();
  auto needs = [&](int n) {
    if (argc != n) {
      std::fprintf(stderr, "numvale-host: %s takes %d argument%s\n\n%s",
                   command.c_str(), n, n == 1 ? "" : "s", kUsage);
      std::exit(kUsageError);
    }
  };

  if (command == "demo") {
    needs(0);
    Decfloat34 a = host.Read("2.50");
    const Decfloat34 b = host.Read("1.5");
    FIND(lib, Decfloat34Add)(&a, &b);
    std::printf("2.50 + 1.5 = %s\n", host.Text(a).c_str());
  } else if (command == "read") {
    needs(1);
    Decfloat34 record;
    const uint32_t status = FIND(lib, Decfloat34FromString)(&record, argv[0]);
    host.PrintRecord(record);
    PrintStatus(status);
  } else if (command == "uint") {
    needs(1);
    uint32_t value;
    if (!ParseUInt32(argv[0], &value)) {
      std::fprintf(stderr, "numvale-host: not an unsigned 32-bit integer: %s\n",
                   argv[0]);
      return kUsageError;
    }
    Decfloat34 record;
    FIND(lib, Decfloat34FromUInt32)(&record, value);
    host.PrintRecord(record);
  } else if (command == "widen") {
    needs(1);
    Decfloat16 narrow;
    if (!ParseHex64(argv[0], &narrow)) {
      std::fprintf(stderr, "numvale-host: not 16 hexadecimal digits: %s\n",
                   argv[0]);
      return kUsageError;
    }
    Decfloat34 wide;
    FIND(lib, Decfloat16ToDecfloat34)(&wide, &narrow);
    host.PrintRecord(wide);
  } else if (command == "add" || command == "div") {
    needs(2);
    Decfloat34 a = host.Read(argv[0]);
    const Decfloat34 b = host.Read(argv[1]);
    if (command == "add") {
      FIND(lib, Decfloat34Add)(&a, &b);
    } else {
      FIND(lib, Decfloat34Div)(&a, &b);
    }
    host.PrintRecord(a);
  } else if (command == "compare") {
    needs(2);
    const Decfloat34 a = host.Read(argv[0]);
    const Decfloat34 b = host.Read(argv[1]);
    std::printf("%d\n", static_cast<int>(FIND(lib, Decfloat34Compare)(&a, &b)));
  } else if (command == "text-add") {
    needs(2);
    char sum[NUMVALE_DECIMAL_TEXT_SIZE] = {};
    std::snprintf(sum, sizeof sum, "%s", argv[1]);
    if (std::strlen(argv[1]) >= sizeof sum) {
      std::fprintf(stderr, "numvale-host: the right text is longer than %d "
                   "characters\n", NUMVALE_DECIMAL_TEXT_SIZE - 1);
      return kUsageError;
    }
    std::printf("%s\n", FIND(lib, DecimalAdd)(argv[0], sum));
  } else if (command == "text-compare") {
    needs(2);
    std::printf("%d\n",
                static_cast<int>(FIND(lib, DecimalCompare)(argv[0], argv[1])));
  } else if (command == "compare64") {
    needs(2);
    Decimal64 a, b;
    if (!ParseHex64(argv[0], &a) || !ParseHex64(argv[1], &b)) {
      std::fprintf(stderr, "numvale-host: not 16 hexadecimal digits\n");
      return kUsageError;
    }
    std::printf("%d\n", static_cast<int>(FIND(lib, Decimal64Compare)(&a, &b)));
  } else if (command == "int-read") {
    needs(1);
    Int128 record;
    const int32_t result = FIND(lib, Int128FromString)(&record, argv[0]);
    PrintBytes("bytes:", record);
    std::printf("value: %s\n", host.IntText(record).c_str());
    std::printf("result: %d%s\n", static_cast<int>(result),
                result ? " (no digits, or out of range)" : "");
  } else if (command == "int-add") {
    needs(2);
    const Int128 a = host.ReadInt(argv[0]);
    Int128 b = host.ReadInt(argv[1]);
    const int32_t overflow = FIND(lib, Int128Add)(&a, &b);
    std::printf("sum: %s\n", host.IntText(b).c_str());
    std::printf("overflow: %d\n", static_cast<int>(overflow));
  } else if (command == "int-div") {
    needs(2);
    Int128 a = host.ReadInt(argv[0]);
    const Int128 b = host.ReadInt(argv[1]);
    Int128 remainder{};
    if (FIND(lib, Int128Div)(&a, &b, &remainder)) {
      std::printf("result: 1 (zero divisor, or the quotient does not fit)\n");
    }
    std::printf("quotient: %s\n", host.IntText(a).c_str());
    std::printf("remainder: %s\n", host.IntText(remainder).c_str());
  } else if (command == "int-compare") {
    needs(2);
    const Int128 a = host.ReadInt(argv[0]);
    const Int128 b = host.ReadInt(argv[1]);
    std::printf("%d\n", static_cast<int>(FIND(lib, Int128Compare)(&a, &b)));
  } else {
    std::fprintf(stderr, "numvale-host: unknown command '%s'\n\n%s",
                 command.c_str(), kUsage);
    return kUsageError;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "%s", kUsage);
    return kUsageError;
  }
  const Library library(argv[1]);
  if (!library.loaded()) {
#if defined(_WIN32)
    std::fprintf(stderr, "numvale-host: cannot load %s (error %lu)\n", argv[1],
                 static_cast<unsigned long>(GetLastError()));
#else
    std::fprintf(stderr, "numvale-host: cannot load %s: %s\n", argv[1],
                 dlerror());
#endif
    return kLibraryError;
  }
  return Run(Host(library), argv[2], argc - 3, argv + 3);
}
