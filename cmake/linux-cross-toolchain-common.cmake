# What the cross Linux toolchain files share (Debian's cross compilers);
# each sets _triple, _qemu and CMAKE_SYSTEM_PROCESSOR first, then includes
# this.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${_triple}-gcc)
set(CMAKE_CXX_COMPILER ${_triple}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# The target's programs run under qemu-user, which finds the target's
# dynamic loader and libraries under -L. The build needs no emulator: without
# one it configures and builds, and cmake/emulator.cmake has the tests that
# run target programs skipped with the reason.
find_program(NUMVALE_QEMU ${_qemu})
if(NUMVALE_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${NUMVALE_QEMU};-L;/usr/${_triple}")
endif()
