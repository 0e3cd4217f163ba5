# Cross build of Numvale.dll for 64-bit Windows with Debian's MinGW-w64
# compilers. Tests run under Wine's 64-bit loader (see cmake/wine-run.sh.in).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(_triple x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain-common.cmake)

# Debian keeps the 64-bit loader out of PATH; /usr/bin/wine is the 32-bit
# one. Replaced by the project with a wrapper that owns a Wine prefix in the
# build tree.
find_program(NUMVALE_WINE64 wine64 PATHS /usr/lib/wine /usr/lib64/wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${NUMVALE_WINE64})
