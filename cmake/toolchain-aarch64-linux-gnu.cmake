# Cross build of libnumvale.so for 64-bit ARM Linux with Debian's
# aarch64-linux-gnu compilers. Tests run under qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(_triple aarch64-linux-gnu)
set(_package g++-aarch64-linux-gnu)
set(_qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-toolchain-common.cmake)
