# A Microsoft-toolchain host's build: clang-cl and lld-link for the -msvc
# target NUMVALE_MSVC_TRIPLE (i686-pc-windows-msvc, x86_64-pc-windows-msvc).
# There is no MSVC runtime here, so CMake's check of the compiler builds a
# static library rather than a program.
set(CMAKE_SYSTEM_NAME Windows)
if(NUMVALE_MSVC_TRIPLE MATCHES "^x86_64")
  set(CMAKE_SYSTEM_PROCESSOR AMD64)
else()
  set(CMAKE_SYSTEM_PROCESSOR X86)
endif()
set(CMAKE_C_COMPILER_TARGET ${NUMVALE_MSVC_TRIPLE})
find_program(CMAKE_C_COMPILER NAMES clang-cl clang-cl-14 REQUIRED)
find_program(CMAKE_LINKER NAMES lld-link lld-link-14 REQUIRED)
find_program(CMAKE_AR NAMES llvm-lib llvm-lib-14 REQUIRED)
find_program(CMAKE_MT NAMES llvm-mt llvm-mt-14 REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES llvm-rc llvm-rc-14 REQUIRED)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
