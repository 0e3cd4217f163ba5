# What both MinGW-w64 toolchain files share; each sets _triple,
# CMAKE_SYSTEM_PROCESSOR, _package (the Debian package of its compilers) and
# _wine_loader (Wine's loader for the width) first, then includes this.
set(CMAKE_SYSTEM_NAME Windows)

# The posix thread model gives the C++ thread library (std::thread,
# std::mutex) that the tests use; the DLL links the runtime statically, so
# it still imports nothing but system DLLs.
include(${CMAKE_CURRENT_LIST_DIR}/requirements.cmake)
set(_for "the ${CMAKE_SYSTEM_PROCESSOR} Windows build")
numvale_require_program(CMAKE_C_COMPILER NAMES ${_triple}-gcc-posix PACKAGE ${_package}
                        FOR ${_for})
numvale_require_program(CMAKE_CXX_COMPILER NAMES ${_triple}-g++-posix PACKAGE ${_package}
                        FOR ${_for})
numvale_require_program(CMAKE_RC_COMPILER NAMES ${_triple}-windres PACKAGE ${_package}
                        FOR ${_for})
numvale_require_program(NUMVALE_OBJDUMP NAMES ${_triple}-objdump PACKAGE ${_package}
                        FOR ${_for})

set(CMAKE_FIND_ROOT_PATH /usr/${_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Wine runs the tests, never the build. Debian keeps the 64-bit loader out
# of PATH (/usr/bin/wine is the 32-bit one). The project replaces the
# loader with a wrapper that owns a Wine prefix in the build tree; without
# one, the tests that run Windows programs are skipped (cmake/emulator.cmake).
find_program(NUMVALE_WINE_LOADER ${_wine_loader} PATHS /usr/lib/wine /usr/lib64/wine)
if(NUMVALE_WINE_LOADER)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${NUMVALE_WINE_LOADER})
endif()
