# Cross build of Numvale.dll for 64-bit Windows with Debian's MinGW-w64
# compilers. Tests run under Wine's 64-bit loader (see cmake/wine-run.sh.in).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_triple x86_64-w64-mingw32)
# The posix thread model gives the C++ thread library (std::thread,
# std::mutex) that the tests use; the DLL links the runtime statically, so
# it still imports nothing but system DLLs.
set(CMAKE_C_COMPILER ${_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_triple}-windres)
set(NUMVALE_OBJDUMP ${_triple}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Debian keeps the 64-bit loader out of PATH; /usr/bin/wine is the 32-bit
# one. Replaced by the project with a wrapper that owns a Wine prefix in the
# build tree.
find_program(NUMVALE_WINE64 wine64 PATHS /usr/lib/wine /usr/lib64/wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${NUMVALE_WINE64})
