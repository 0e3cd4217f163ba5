// The stack every export needs, with its worst inputs: long texts, NaN
// payloads, subnormal and overflowing division, the longest integer texts.
// First each export's use is measured (the bytes below the caller's stack
// pointer that the call wrote, printed); then every case runs again on a
// thread left with exactly the bound that numvale.h states above a guard
// page, where a call that needs more faults and ends the process.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "numvale.h"

#if defined(_WIN32)
#include <malloc.h>
#include <windows.h>
#else
#include <alloca.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// The bound numvale.h states in its common rules.
constexpr std::size_t kStackBound = 4 * 1024;

// Texts too long for any stack buffer, made once, off the stack.
std::string long_digits;   // 20000 digits, a point and an exponent
std::string long_nines;    // rounds up, and overflows
std::string long_tiny;     // a long coefficient in the subnormal range
std::string long_integer;  // white space, a sign and 20000 digits

Decfloat34 FromText(const char* text) {
  Decfloat34 value;
  Decfloat34FromString(&value, text);
  return value;
}

struct Case {
  const char* name;
  void (*run)();
};

// The records are static, so that the measured frames are the library's.
Decfloat34 d_a, d_b;
Decfloat16 d16;
Int128 i_a, i_b, i_r;
char text[NUMVALE_DECIMAL_TEXT_SIZE];
char digits[NUMVALE_INT128_TEXT_MAX];
volatile int32_t sink;

// The operands each case runs over.
const char* const kDecimalOperands[] = {
    "sNaN999999999999999999999999999999999",  // the longest payload
    "-NaN123456789012345678901234567890123",
    "1E-6176",                                    // the smallest subnormal
    "9.999999999999999999999999999999999E+6144",  // the largest value
    "1.000000000000000000000000000000001E-6143",  // 34 digits, the least normal
                                                  // exponent
    "3", "-Infinity", "0E-6176", "7E+6111"};

void FromStringCases() {
  for (const std::string* s : {&long_digits, &long_nines, &long_tiny}) {
    sink = static_cast<int32_t>(Decfloat34FromString(&d_a, s->c_str()));
  }
  for (const char* s : kDecimalOperands) {
    sink = static_cast<int32_t>(Decfloat34FromString(&d_a, s));
  }
}

void ToStringCases() {
  for (const char* s : kDecimalOperands) {
    d_a = FromText(s);
    sink = Decfloat34ToString(&d_a, text);
  }
}

void ArithmeticCases(int32_t (*operation)(Decfloat34*, const Decfloat34*)) {
  for (const char* left : kDecimalOperands) {
    for (const char* right : kDecimalOperands) {
      d_a = FromText(left);
      d_b = FromText(right);
      sink = operation(&d_a, &d_b);
    }
  }
}

void DecimalAddCases() {
  for (const std::string* s : {&long_digits, &long_nines, &long_tiny}) {
    for (const char* right : kDecimalOperands) {
      std::strcpy(text, right);
      DecimalAdd(s->c_str(), text);
    }
  }
}

void DecimalCompareCases() {
  for (const std::string* s : {&long_digits, &long_nines, &long_tiny}) {
    for (const std::string* t : {&long_digits, &long_nines, &long_tiny}) {
      sink = DecimalCompare(s->c_str(), t->c_str());
    }
  }
}

void Decimal64Cases() {
  // A signalling NaN with every bit after the signalling bit set, the
  // largest value, the smallest subnormal.
  const Decfloat16 records[] = {
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7E}},
      {{0xFF, 0xFC, 0xF3, 0xCF, 0x3F, 0xFF, 0xFC, 0x77}},
      {{0x01, 0, 0, 0, 0, 0, 0, 0}}};
  for (const Decfloat16& left : records) {
    d16 = left;
    sink = Decfloat16ToDecfloat34(&d_a, &d16);
    for (const Decfloat16& right : records)
      sink = Decimal64Compare(&left, &right);
  }
}

const char* const kIntegerTexts[] = {"-170141183460469231731687303715884105728",
                                     "170141183460469231731687303715884105727",
                                     "-1", "3"};

void IntegerCases() {
  sink = Int128FromString(&i_a, long_integer.c_str());
  for (const char* left : kIntegerTexts) {
    for (const char* right : kIntegerTexts) {
      Int128FromString(&i_a, left);
      Int128FromString(&i_b, right);
      sink = Int128ToString(&i_a, digits);
      sink = Int128Compare(&i_a, &i_b);
      sink = Int128Div(&i_a, &i_b, &i_r);
      Int128FromString(&i_a, left);
      sink = Int128Add(&i_a, &i_b);
    }
  }
}

const Case kCases[] = {
    {"Decfloat34Zero", [] { Decfloat34Zero(&d_a); }},
    {"Decfloat34FromUInt32", [] { Decfloat34FromUInt32(&d_a, UINT32_MAX); }},
    {"Decfloat34FromString", FromStringCases},
    {"Decfloat34ToString", ToStringCases},
    {"Decfloat34Add", [] { ArithmeticCases(Decfloat34Add); }},
    {"Decfloat34Div", [] { ArithmeticCases(Decfloat34Div); }},
    {"Decfloat34Compare",
     [] {
       ArithmeticCases([](Decfloat34* a, const Decfloat34* b) {
         return Decfloat34Compare(a, b);
       });
     }},
    {"DecimalAdd", DecimalAddCases},
    {"DecimalCompare", DecimalCompareCases},
    {"Decfloat16ToDecfloat34, Decimal64Compare", Decimal64Cases},
    {"Int128 (all five)", IntegerCases},
};

constexpr std::size_t kPainted = 64 * 1024;
constexpr unsigned char kPaint = 0xA5;

// Commits the stack that StackUsed paints, so that painting touches no
// page that is not there yet (Windows commits stack on use).
__attribute__((noinline)) void CommitStack() {
  volatile unsigned char area[kPainted + 16 * 1024];
  for (std::size_t i = 0; i < sizeof area; i += 1024) area[i] = 0;
}

// Paints kPainted bytes from just below this frame down, and returns
// this frame's address, about where the caller's stack pointer is. The
// addresses are numbers: what is painted is no object of the program's.
__attribute__((noinline)) std::uintptr_t Paint() {
  std::uintptr_t frame =
      reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  for (std::uintptr_t a = frame - 64 - kPainted; a < frame - 64; ++a) {
    *reinterpret_cast<volatile unsigned char*>(a) = kPaint;
  }
  return frame;
}

// How many bytes below the caller's stack pointer the case wrote.
__attribute__((noinline)) std::size_t StackUsed(const Case& c) {
  std::uintptr_t top = Paint();
  c.run();
  std::uintptr_t a = top - 64 - kPainted;
  while (a < top - 64 &&
         *reinterpret_cast<volatile unsigned char*>(a) == kPaint)
    ++a;
  return static_cast<std::size_t>(top - a);
}

void RunAll() {
  for (const Case& c : kCases) c.run();
}

std::size_t PageSize() {
#if defined(_WIN32)
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  return system.dwPageSize;
#else
  return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
}

// Makes the page at `page` inaccessible, or accessible again.
bool Protect(std::uintptr_t page, bool inaccessible) {
  void* address = reinterpret_cast<void*>(page);
#if defined(_WIN32)
  DWORD old;
  return VirtualProtect(address, PageSize(),
                        inaccessible ? PAGE_NOACCESS : PAGE_READWRITE,
                        &old) != 0;
#else
  return mprotect(address, PageSize(),
                  inaccessible ? PROT_NONE : PROT_READ | PROT_WRITE) == 0;
#endif
}

// Touches the stack down to kStackBound and a few pages more below the
// caller, so that those pages are there (Windows commits stack on use).
__attribute__((noinline)) void CommitBoundedStack() {
  volatile unsigned char area[kStackBound + 4 * 4096 + 16 * 1024];
  for (std::size_t i = 0; i < sizeof area; i += 512) area[i] = 0;
}

bool bounded_run_done = false;

// Runs every case with exactly kStackBound bytes of stack between this
// frame's stack pointer and an inaccessible page: a call that needs more
// faults there and ends the process. The page is made so here, since the
// system's own guard lies where the thread's stack ends, which Wine does
// not take from the size asked for (it reserves 1 MiB or more).
__attribute__((noinline)) void RunOnBoundedStack() {
  CommitBoundedStack();
  std::uintptr_t frame =
      reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  std::uintptr_t page = PageSize();
  // The first page boundary at least a page below the bound and this
  // frame's own locals.
  std::uintptr_t guard_top = (frame - kStackBound - 1024) & ~(page - 1);
  std::uintptr_t guard = guard_top - page;
  if (!Protect(guard, true)) {
    std::printf("cannot make a guard page\n");
    return;
  }
  // Take what lies between the bound and the guard, so that the cases'
  // frames start kStackBound above it.
  std::uintptr_t sp = reinterpret_cast<std::uintptr_t>(alloca(1));
  volatile unsigned char* taken =
      static_cast<unsigned char*>(alloca(sp - guard_top - kStackBound));
  taken[0] = 0;
  RunAll();
  bounded_run_done = Protect(guard, false);
}

#if defined(_WIN32)
DWORD WINAPI BoundedThread(void*) {
  RunOnBoundedStack();
  return 0;
}
#else
void* BoundedThread(void*) {
  RunOnBoundedStack();
  return nullptr;
}
#endif

}  // namespace

int main() {
  long_digits =
      "-" + std::string(10000, '7') + "." + std::string(10000, '3') + "E-1234";
  long_nines = std::string(20000, '9') + "E+6111";
  long_tiny = "0." + std::string(6160, '0') + std::string(5000, '5') + "1";
  long_integer = " \t\r\n -" + std::string(20000, '9');

  CommitStack();
  std::size_t deepest = 0;
  for (const Case& c : kCases) {
    std::size_t used = StackUsed(c);
    std::printf("%-42s %6zu bytes\n", c.name, used);
    if (used > deepest) deepest = used;
  }
  std::printf("deepest %zu bytes; bound %zu bytes\n", deepest, kStackBound);
  if (deepest > kStackBound) {
    std::printf("an export needs more stack than numvale.h states\n");
    return 1;
  }

  // A small thread with a guard page of its own, in which
  // RunOnBoundedStack leaves kStackBound bytes above a guard of its own.
  constexpr std::size_t kThreadStack = kStackBound + 64 * 1024;
#if defined(_WIN32)
  HANDLE thread = CreateThread(nullptr, kThreadStack, BoundedThread, nullptr,
                               STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == nullptr ||
      WaitForSingleObject(thread, INFINITE) != WAIT_OBJECT_0)
    return 1;
  CloseHandle(thread);
#else
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kThreadStack);
  pthread_attr_setguardsize(&attributes,
                            static_cast<std::size_t>(sysconf(_SC_PAGESIZE)));
  pthread_t thread;
  if (pthread_create(&thread, &attributes, BoundedThread, nullptr) != 0)
    return 1;
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
#endif
  if (!bounded_run_done) return 1;
  std::printf("every export ran in %zu bytes of stack\n", kStackBound);
  return 0;
}
