// numvale-host: a small host program for the library.
//
// It loads the library by path at run time (dlopen / LoadLibrary), finds
// every export by name, and runs one command from the command line:
// one export (or, for demo, the library's typical computation) on records
// and texts made from the arguments. Output is one "label: value" line per
// item; errors go to standard error with exit status 2 (the command line)
// or 3 (the library).
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "export_list.h"
#include "numvale.h"
#include "numvale.hpp"  // only for the status word's flag names

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

constexpr int kUsageError = 2;
constexpr int kLibraryError = 3;

// A command line the program cannot act on: the message says what is wrong
// and main() prints it with exit status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ---- The library and its exports ------------------------------------------

#if defined(_WIN32)
using Library = HMODULE;
Library Load(const char* path) { return LoadLibraryA(path); }
void Unload(Library library) { FreeLibrary(library); }
FARPROC Address(Library library, const char* name) {
  return GetProcAddress(library, name);
}
// Why the library did not load, as the system says it.
std::string LoadError() {
  const DWORD code = GetLastError();
  char text[256] = "";
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, code, 0, text, sizeof text, nullptr);
  std::string message = text;
  message.erase(message.find_last_not_of("\r\n .") + 1);
  return "error " + std::to_string(code) +
         (message.empty() ? "" : " (" + message + ")");
}
#else
using Library = void*;
Library Load(const char* path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }
void Unload(Library library) { dlclose(library); }
void* Address(Library library, const char* name) {
  return dlsym(library, name);
}
std::string LoadError() {
  const char* message = dlerror();
  return message ? message : "unknown error";
}
#endif

// The export of that name, or false if the library has none.
template <typename Function>
bool Find(Library library, const char* name, Function** function) {
  const auto address = Address(library, name);
  if (!address) return false;
  std::memcpy(function, &address, sizeof *function);
  return true;
}

// The exports, found once when the library is loaded, so that a library
// that lacks one is refused whatever the command.
struct Exports {
#define NUMVALE_MEMBER(name) decltype(::name)* name = nullptr;
  NUMVALE_EXPORTS(NUMVALE_MEMBER)
#undef NUMVALE_MEMBER
};

// Fills every member of *exports; returns the name of the first export the
// library lacks, or nullptr.
const char* FindExports(Library library, Exports* exports) {
#define NUMVALE_FIND(name) \
  if (!Find(library, #name, &exports->name)) return #name;
  NUMVALE_EXPORTS(NUMVALE_FIND)
#undef NUMVALE_FIND
  return nullptr;
}

// ---- Reading arguments ------------------------------------------------------

// One command-line argument and its place, for messages.
struct Argument {
  const char* text;
  int position;  // 1 for the first argument after the command
};

[[noreturn]] void Refuse(const Argument& argument, const std::string& why) {
  throw UsageError("argument " + std::to_string(argument.position) + " '" +
                   argument.text + "' " + why);
}

bool HasHexPrefix(const char* text) {
  return text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

// Reads 2 * N hexadecimal digits, most significant first, into a record of
// N bytes that holds one little-endian integer: the last two digits go to
// byte 0. False unless there are exactly that many digits.
template <size_t N>
bool ReadHex(const char* digits, uint8_t (&bytes)[N]) {
  if (std::strlen(digits) != 2 * N) return false;
  for (size_t i = 0; i < N; ++i) {
    const char* pair = digits + 2 * i;
    if (std::from_chars(pair, pair + 2, bytes[N - 1 - i], 16).ptr != pair + 2) {
      return false;
    }
  }
  return true;
}

// A 16-byte record given raw: 0x and 32 hexadecimal digits.
template <typename Record>
Record RawRecord(const Argument& argument) {
  Record record;
  if (!ReadHex(argument.text + 2, record.bytes)) {
    Refuse(argument, "is not 0x and 32 hexadecimal digits");
  }
  return record;
}

// A Decfloat34: raw, or decimal text as the library reads it (text it
// cannot read is a NaN, as for any host).
Decfloat34 ReadDecfloat34(const Exports& lib, const Argument& argument) {
  if (HasHexPrefix(argument.text)) return RawRecord<Decfloat34>(argument);
  Decfloat34 record;
  lib.Decfloat34FromString(&record, argument.text);
  return record;
}

// An Int128: raw, or integer text that the library reads without
// complaint. Its wrapped reading of text out of range is no operand anyone
// means to give, so such text is refused (int-read shows what it gives).
Int128 ReadInt128(const Exports& lib, const Argument& argument) {
  if (HasHexPrefix(argument.text)) return RawRecord<Int128>(argument);
  Int128 record;
  if (lib.Int128FromString(&record, argument.text) != 0) {
    Refuse(argument,
           "is not an integer from -2^127 to 2^127-1 (Int128FromString "
           "returned 1)");
  }
  return record;
}

// A decimal64 record, only ever given raw: 16 hexadecimal digits, with or
// without 0x.
Decimal64 ReadDecimal64(const Argument& argument) {
  Decimal64 record;
  const char* digits =
      HasHexPrefix(argument.text) ? argument.text + 2 : argument.text;
  if (!ReadHex(digits, record.bytes)) {
    Refuse(argument, "is not 16 hexadecimal digits");
  }
  return record;
}

uint32_t ReadUInt32(const Argument& argument) {
  const char* const end = argument.text + std::strlen(argument.text);
  uint32_t value = 0;
  const auto [stop, error] = std::from_chars(argument.text, end, value);
  if (stop != end || argument.text == end) {
    Refuse(argument, "is not an unsigned decimal integer");
  }
  if (error == std::errc::result_out_of_range) {
    Refuse(argument, "is out of range 0 .. 4294967295");
  }
  return value;
}

// ---- Printing results -------------------------------------------------------

// A record as its bytes in memory order, then as the raw argument form
// (most significant byte first), which reads back in.
template <typename Record>
void PrintRaw(const Record& record) {
  std::printf("bytes:");
  for (unsigned char byte : record.bytes) std::printf(" %02X", byte);
  std::printf("\nhex: 0x");
  for (size_t i = sizeof record.bytes; i-- > 0;) {
    std::printf("%02X", record.bytes[i]);
  }
  std::printf("\n");
}

std::string Text(const Exports& lib, const Decfloat34& record) {
  char text[NUMVALE_DECIMAL_TEXT_SIZE];
  lib.Decfloat34ToString(&record, text);
  return text;
}

std::string Text(const Exports& lib, const Int128& record) {
  char text[NUMVALE_INT128_TEXT_MAX];
  const int32_t length = lib.Int128ToString(&record, text);
  return std::string(text, static_cast<size_t>(length));
}

void PrintDecfloat34(const Exports& lib, const Decfloat34& record) {
  PrintRaw(record);
  std::printf("text: %s\n", Text(lib, record).c_str());
}

// The status word of Decfloat34FromString, in hexadecimal and by flag.
void PrintStatus(uint32_t status) {
  std::string names = numvale::Status(status).to_string();
  std::replace(names.begin(), names.end(), '|', ' ');
  std::printf("status: 0x%08X %s\n", static_cast<unsigned>(status),
              status ? names.c_str() : "(exact)");
}

// A comparison result; decimal comparisons also give 0 for a NaN.
void PrintOrder(int32_t order, const char* zero_meaning) {
  const char* meaning = order < 0   ? "less"
                        : order > 0 ? "greater"
                                    : zero_meaning;
  std::printf("result: %d (%s)\n", static_cast<int>(order), meaning);
}

// ---- Commands ---------------------------------------------------------------

using Run = void (*)(const Exports& lib, char** args);

struct Command {
  const char* name;
  const char* arguments;  // the usage's list of them, one word each
  const char* summary;
  Run run;
};

constexpr Command kCommands[] = {
    {"demo", "", "2.50 + 1.5 through records: 2.50 + 1.5 = 4.00",
     [](const Exports& lib, char**) {
       Decfloat34 a, b;
       lib.Decfloat34FromString(&a, "2.50");
       lib.Decfloat34FromString(&b, "1.5");
       lib.Decfloat34Add(&a, &b);
       std::printf("2.50 + 1.5 = %s\n", Text(lib, a).c_str());
     }},
    {"zero", "", "Decfloat34Zero: the record of +0",
     [](const Exports& lib, char**) {
       Decfloat34 record;
       PrintDecfloat34(lib, *lib.Decfloat34Zero(&record));
     }},
    {"uint", "N", "Decfloat34FromUInt32: the record of N",
     [](const Exports& lib, char** args) {
       Decfloat34 record;
       const uint32_t value = ReadUInt32({args[0], 1});
       PrintDecfloat34(lib, *lib.Decfloat34FromUInt32(&record, value));
     }},
    {"read", "TEXT", "Decfloat34FromString: the record and the status word",
     [](const Exports& lib, char** args) {
       Decfloat34 record;
       const uint32_t status = lib.Decfloat34FromString(&record, args[0]);
       PrintDecfloat34(lib, record);
       PrintStatus(status);
     }},
    {"print", "DEC", "Decfloat34ToString: the text and its length",
     [](const Exports& lib, char** args) {
       const Decfloat34 record = ReadDecfloat34(lib, {args[0], 1});
       char text[NUMVALE_DECIMAL_TEXT_SIZE];
       const int32_t length = lib.Decfloat34ToString(&record, text);
       std::printf("text: %s\nlength: %d\n", text, static_cast<int>(length));
     }},
    {"widen", "D64", "Decfloat16ToDecfloat34: the decimal64 as a record",
     [](const Exports& lib, char** args) {
       const Decfloat16 narrow = ReadDecimal64({args[0], 1});
       Decfloat34 wide;
       lib.Decfloat16ToDecfloat34(&wide, &narrow);
       PrintDecfloat34(lib, wide);
     }},
    {"add", "DEC DEC", "Decfloat34Add: the sum",
     [](const Exports& lib, char** args) {
       Decfloat34 a = ReadDecfloat34(lib, {args[0], 1});
       const Decfloat34 b = ReadDecfloat34(lib, {args[1], 2});
       lib.Decfloat34Add(&a, &b);
       PrintDecfloat34(lib, a);
     }},
    {"div", "DEC DEC", "Decfloat34Div: the quotient",
     [](const Exports& lib, char** args) {
       Decfloat34 a = ReadDecfloat34(lib, {args[0], 1});
       const Decfloat34 b = ReadDecfloat34(lib, {args[1], 2});
       lib.Decfloat34Div(&a, &b);
       PrintDecfloat34(lib, a);
     }},
    {"compare", "DEC DEC", "Decfloat34Compare: -1, 0 or 1",
     [](const Exports& lib, char** args) {
       const Decfloat34 a = ReadDecfloat34(lib, {args[0], 1});
       const Decfloat34 b = ReadDecfloat34(lib, {args[1], 2});
       PrintOrder(lib.Decfloat34Compare(&a, &b), "equal, or a NaN");
     }},
    {"text-add", "TEXT TEXT", "DecimalAdd: the sum, in engineering form",
     [](const Exports& lib, char** args) {
       char sum[NUMVALE_DECIMAL_TEXT_SIZE];
       const size_t length = std::strlen(args[1]);
       if (length >= sizeof sum) {
         Refuse({args[1], 2}, "is " + std::to_string(length) +
                                  " characters long: DecimalAdd writes the "
                                  "sum over it, in 43 bytes, so it may have "
                                  "at most 42");
       }
       std::memcpy(sum, args[1], length + 1);
       std::printf("sum: %s\n", lib.DecimalAdd(args[0], sum));
     }},
    {"text-compare", "TEXT TEXT", "DecimalCompare: -1, 0 or 1",
     [](const Exports& lib, char** args) {
       PrintOrder(lib.DecimalCompare(args[0], args[1]),
                  "equal, a NaN or invalid text");
     }},
    {"compare64", "D64 D64", "Decimal64Compare: -1, 0 or 1",
     [](const Exports& lib, char** args) {
       const Decimal64 a = ReadDecimal64({args[0], 1});
       const Decimal64 b = ReadDecimal64({args[1], 2});
       PrintOrder(lib.Decimal64Compare(&a, &b), "equal, or a NaN");
     }},
    {"int-read", "TEXT", "Int128FromString: the record, its value, the result",
     [](const Exports& lib, char** args) {
       Int128 record;
       const int32_t result = lib.Int128FromString(&record, args[0]);
       PrintRaw(record);
       std::printf("value: %s\n", Text(lib, record).c_str());
       std::printf("result: %d (%s)\n", static_cast<int>(result),
                   result ? "no digits, or out of range" : "read");
     }},
    {"int-print", "INT", "Int128ToString: the text and its length",
     [](const Exports& lib, char** args) {
       const Int128 record = ReadInt128(lib, {args[0], 1});
       const std::string text = Text(lib, record);
       std::printf("text: %s\nlength: %d\n", text.c_str(),
                   static_cast<int>(text.size()));
     }},
    {"int-add", "INT INT", "Int128Add: the sum and whether it overflowed",
     [](const Exports& lib, char** args) {
       const Int128 a = ReadInt128(lib, {args[0], 1});
       Int128 b = ReadInt128(lib, {args[1], 2});
       const int32_t result = lib.Int128Add(&a, &b);
       std::printf("sum: %s\n", Text(lib, b).c_str());
       std::printf("result: %d (%s)\n", static_cast<int>(result),
                   result ? "overflow: the sum wrapped" : "no overflow");
     }},
    {"int-div", "INT INT", "Int128Div: the quotient, the remainder, the result",
     [](const Exports& lib, char** args) {
       Int128 quotient = ReadInt128(lib, {args[0], 1});
       const Int128 divisor = ReadInt128(lib, {args[1], 2});
       Int128 remainder{};
       const int32_t result = lib.Int128Div(&quotient, &divisor, &remainder);
       const Int128 zero{};
       if (result &&
           std::memcmp(divisor.bytes, zero.bytes, sizeof zero.bytes) == 0) {
         // Nothing was written: there is no quotient or remainder to show.
         std::printf("result: 1 (zero divisor: nothing written)\n");
         return;
       }
       std::printf("quotient: %s\n", Text(lib, quotient).c_str());
       std::printf("remainder: %s\n", Text(lib, remainder).c_str());
       std::printf("result: %d (%s)\n", static_cast<int>(result),
                   result ? "the quotient 2^127 does not fit: the minimum is "
                            "stored"
                          : "divided");
     }},
    {"int-compare", "INT INT", "Int128Compare: -1, 0 or 1",
     [](const Exports& lib, char** args) {
       const Int128 a = ReadInt128(lib, {args[0], 1});
       const Int128 b = ReadInt128(lib, {args[1], 2});
       PrintOrder(lib.Int128Compare(&a, &b), "equal");
     }},
};

void PrintUsage(std::FILE* out) {
  std::fprintf(
      out,
      "usage: numvale-host LIBRARY COMMAND [ARGUMENTS]\n"
      "       numvale-host --help\n"
      "\n"
      "Loads LIBRARY (the path of libnumvale.so or Numvale.dll), finds its\n"
      "exports and runs one command. Arguments:\n"
      "  DEC   a Decfloat34: 0x and 32 hexadecimal digits, the record as one\n"
      "        128-bit integer, most significant digit first (1 is\n"
      "        0x22080000000000000000000000000001); else decimal text, read\n"
      "        by Decfloat34FromString (text it cannot read is a NaN)\n"
      "  INT   an Int128: 0x and 32 hexadecimal digits, two's complement,\n"
      "        most significant first; else integer text, read by\n"
      "        Int128FromString, which must return 0\n"
      "  D64   a decimal64 record: 16 hexadecimal digits, most significant\n"
      "        first, 0x optional (1 is 2238000000000001)\n"
      "  TEXT  text given to the export as it is; text-add writes the sum\n"
      "        over its second TEXT, which may have at most 42 characters\n"
      "  N     an unsigned decimal integer, 0 .. 4294967295\n"
      "\n"
      "Commands:\n");
  for (const Command& command : kCommands) {
    const std::string head =
        std::string(command.name) + " " + command.arguments;
    std::fprintf(out, "  %-22s %s\n", head.c_str(), command.summary);
  }
  std::fprintf(
      out,
      "\n"
      "Output is one \"label: value\" line per item: a record as bytes (in\n"
      "memory order), hex (as an argument) and text; a status word in\n"
      "hexadecimal and by flag; a result as its number and its meaning.\n"
      "Exit status: 0 done, 2 usage error, 3 the library cannot be loaded or\n"
      "lacks an export.\n");
}

bool IsHelp(const char* argument) {
  return std::strcmp(argument, "--help") == 0 ||
         std::strcmp(argument, "-h") == 0;
}

int Arity(const Command& command) {
  const std::string list = command.arguments;
  return list.empty()
             ? 0
             : 1 + static_cast<int>(std::count(list.begin(), list.end(), ' '));
}

const Command* FindCommand(const char* name) {
  for (const Command& command : kCommands) {
    if (std::strcmp(command.name, name) == 0) return &command;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc >= 2 && IsHelp(argv[1])) || (argc >= 3 && IsHelp(argv[2]))) {
    PrintUsage(stdout);
    return 0;
  }
  if (argc < 3) {
    std::fprintf(
        stderr, "numvale-host: %s\n\n",
        argc < 2 ? "no library and no command given" : "no command given");
    PrintUsage(stderr);
    return kUsageError;
  }
  const char* path = argv[1];
  const Command* command = FindCommand(argv[2]);
  if (!command) {
    std::fprintf(stderr,
                 "numvale-host: unknown command '%s' (numvale-host --help "
                 "lists them)\n",
                 argv[2]);
    return kUsageError;
  }
  const int given = argc - 3;
  const int arity = Arity(*command);
  if (given != arity) {
    if (arity == 0) {
      std::fprintf(stderr, "numvale-host: %s takes no arguments, not %d\n",
                   command->name, given);
    } else {
      std::fprintf(stderr,
                   "numvale-host: %s takes %d argument%s (%s), not %d\n",
                   command->name, arity, arity == 1 ? "" : "s",
                   command->arguments, given);
    }
    return kUsageError;
  }

  const Library library = Load(path);
  if (!library) {
    std::fprintf(stderr, "numvale-host: cannot load %s: %s\n", path,
                 LoadError().c_str());
    return kLibraryError;
  }
  int status = 0;
  Exports exports;
  if (const char* missing = FindExports(library, &exports)) {
    std::fprintf(stderr, "numvale-host: %s has no export %s\n", path, missing);
    status = kLibraryError;
  } else {
    try {
      command->run(exports, argv + 3);
    } catch (const UsageError& error) {
      std::fprintf(stderr, "numvale-host: %s: %s\n", command->name,
                   error.what());
      status = kUsageError;
    }
  }
  Unload(library);
  return status;
}
