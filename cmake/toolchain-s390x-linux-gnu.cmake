# Cross build of libnumvale.so for IBM Z Linux (big-endian) with Debian's
# s390x-linux-gnu compilers. Tests run under qemu-s390x.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(_triple s390x-linux-gnu)
set(_package g++-s390x-linux-gnu)
set(_qemu qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-toolchain-common.cmake)
