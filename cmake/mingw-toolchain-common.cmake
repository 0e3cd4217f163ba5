# What both MinGW-w64 toolchain files share; each sets _triple and
# CMAKE_SYSTEM_PROCESSOR first, then includes this.
set(CMAKE_SYSTEM_NAME Windows)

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
