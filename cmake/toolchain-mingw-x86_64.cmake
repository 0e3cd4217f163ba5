# Cross build of Numvale.dll for 64-bit Windows with Debian's MinGW-w64
# compilers. Tests run under Wine's 64-bit loader (see cmake/wine-run.sh.in)
# when it is installed; the DLL builds without it.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(_triple x86_64-w64-mingw32)
set(_package g++-mingw-w64-x86-64-posix)
set(_wine_loader wine64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain-common.cmake)
