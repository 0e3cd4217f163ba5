# Cross build of Numvale.dll for 32-bit Windows with Debian's MinGW-w64
# compilers. Tests run under Wine (see cmake/wine-run.sh.in).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(_triple i686-w64-mingw32)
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

# Replaced by the project with a wrapper that owns a Wine prefix in the
# build tree.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
