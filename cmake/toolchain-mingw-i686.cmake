# Cross build of Numvale.dll for 32-bit Windows with Debian's MinGW-w64
# compilers. Tests run under Wine (see cmake/wine-run.sh.in) when it is
# installed; the DLL builds without it.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(_triple i686-w64-mingw32)
set(_package g++-mingw-w64-i686)
set(_wine_loader wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain-common.cmake)
