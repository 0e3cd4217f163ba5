# cmake -DMODULE=... -DDEF=src/numvale.def -DNM=... -DREADELF=... -P check_module.cmake
#
# The module as SQLite and the loader see it: it exports its entry point
# and nothing else, needs libnumvale.so.1, and of the library's names calls
# only the exports that src/numvale.def lists.
cmake_policy(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../../tests/script_helpers.cmake")

run("${NM}" -D --defined-only "${MODULE}")
string(REGEX MATCHALL "[^ \n]+\n" defined "${output}")
list(TRANSFORM defined STRIP)
if(NOT defined STREQUAL "sqlite3_numvalesqlite_init")
  message(FATAL_ERROR "${MODULE} exports ${defined}, not only sqlite3_numvalesqlite_init")
endif()

run("${READELF}" -d "${MODULE}")
if(NOT output MATCHES "NEEDED[^\n]*\\[libnumvale\\.so\\.1\\]")
  message(FATAL_ERROR "${MODULE} does not need libnumvale.so.1:\n${output}")
endif()

file(STRINGS "${DEF}" exports REGEX "^    [A-Za-z0-9]+$")
list(TRANSFORM exports STRIP)
run("${NM}" -D --undefined-only "${MODULE}")
string(REGEX MATCHALL "(Decfloat|Decimal|Int128)[A-Za-z0-9]*" called "${output}")
if(NOT called)
  message(FATAL_ERROR "${MODULE} calls none of the library's exports")
endif()
foreach(name IN LISTS called)
  if(NOT name IN_LIST exports)
    message(FATAL_ERROR "${MODULE} calls ${name}, which is not an export")
  endif()
endforeach()
message(STATUS "exports sqlite3_numvalesqlite_init; calls ${called}")
