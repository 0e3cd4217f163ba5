# Cross build of Numvale.dll for 32-bit Windows with Debian's MinGW-w64
# compilers. Tests run under Wine (see cmake/wine-run.sh.in).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(_triple i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain-common.cmake)

# Replaced by the project with a wrapper that owns a Wine prefix in the
# build tree.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
