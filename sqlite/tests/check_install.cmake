# cmake -DBUILD_DIR=... -DPREFIX=... -DLIBDIR=... -DSHELL=... -P check_install.cmake
#
# The module installed alone (the sqlite component, no libnumvale beside
# it) into a fresh prefix loads in the sqlite3 shell with the command the
# docs give, with no LD_LIBRARY_PATH.
cmake_policy(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../../tests/script_helpers.cmake")

file(REMOVE_RECURSE "${PREFIX}")
run("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" --component sqlite)
file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
list(FILTER installed EXCLUDE REGEX "^share/doc/")
if(NOT installed STREQUAL "${LIBDIR}/numvale/numvale_sqlite.so")
  message(FATAL_ERROR "the sqlite component installs ${installed} besides its docs")
endif()
unset(ENV{LD_LIBRARY_PATH})
run("${SHELL}" -batch -cmd ".load ${PREFIX}/${LIBDIR}/numvale/numvale_sqlite" :memory:
    "SELECT dec_add('2.50', '1.5'), i128_add(9223372036854775807, 1)")
if(NOT output STREQUAL "4.00|9223372036854775808\n")
  message(FATAL_ERROR "the installed module printed '${output}'")
endif()
message(STATUS "the module installed in ${PREFIX} loads alone: ${output}")
