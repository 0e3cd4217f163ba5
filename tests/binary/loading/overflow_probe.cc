// The stack protector's failure handler of the DLL (src/entry/stack_guard.cc,
// built into this program as into the DLL) ends the process at once, with
// STATUS_STACK_BUFFER_OVERRUN, when a protected function finds its frame
// overwritten. Run without arguments, the program runs itself with the
// argument "overflow", which sets the guard as the DLL's entry routine does
// and overruns a buffer, and checks how that process ended.
#include <windows.h>

#include <cstdio>

#include "entry/stack_guard.h"

namespace {

volatile std::size_t overrun = 64;

// Protected: it has an array. The writes go through a volatile pointer, so
// that the compiler neither sees the overrun nor checks it itself.
__attribute__((noinline)) int Overrun() {
  char buffer[8];
  volatile char* p = buffer;
  for (std::size_t i = 0; i < overrun; ++i) p[i] = 'x';
  return p[0];
}

int RunOverrun() {
  numvale_set_stack_guard(GetModuleHandleA(nullptr));
  Overrun();
  std::puts("Overrun returned: no stack protector");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2) return RunOverrun();

  char self[MAX_PATH];
  if (GetModuleFileNameA(nullptr, self, sizeof self) == 0) return 2;
  char command[MAX_PATH + 16];
  std::snprintf(command, sizeof command, "\"%s\" overflow", self);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child;
  if (!CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &child)) {
    return 2;
  }
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(child.hProcess, &code);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  std::printf("%s: the overrun ended the process with %#lx\n", argv[0],
              (unsigned long)code);
  return code == STATUS_STACK_BUFFER_OVERRUN ? 0 : 1;
}
