# What the cross Linux toolchain files share (Debian's cross compilers);
# each sets _triple, _package (the Debian package of its compilers), _qemu
# and CMAKE_SYSTEM_PROCESSOR first, then includes this.
set(CMAKE_SYSTEM_NAME Linux)

include(${CMAKE_CURRENT_LIST_DIR}/requirements.cmake)
set(_for "the ${CMAKE_SYSTEM_PROCESSOR} Linux build")
numvale_require_program(CMAKE_C_COMPILER NAMES ${_triple}-gcc PACKAGE ${_package} FOR ${_for})
numvale_require_program(CMAKE_CXX_COMPILER NAMES ${_triple}-g++ PACKAGE ${_package} FOR ${_for})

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
