# cmake -DMODULE=... -DNM=... -DREADELF=... -P check_module.cmake
#
# The module as SQLite and the loader see it: it exports its entry point
# and nothing else, and carries the library and decNumber inside, so it
# needs no libnumvale, no RUNPATH and none of their names from elsewhere.
cmake_policy(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../../tests/script_helpers.cmake")

run("${NM}" -D --defined-only "${MODULE}")
string(REGEX MATCHALL "[^ \n]+\n" defined "${output}")
list(TRANSFORM defined STRIP)
if(NOT defined STREQUAL "sqlite3_numvalesqlite_init")
  message(FATAL_ERROR "${MODULE} exports ${defined}, not only sqlite3_numvalesqlite_init")
endif()

run("${READELF}" -d "${MODULE}")
if(output MATCHES "libnumvale|RPATH|RUNPATH")
  message(FATAL_ERROR "${MODULE} needs the library or a search path:\n${output}")
endif()

run("${NM}" -D --undefined-only "${MODULE}")
if(output MATCHES "(Decfloat|Decimal|Int128|decNumber|decContext)[A-Za-z0-9]*")
  message(FATAL_ERROR "${MODULE} takes ${CMAKE_MATCH_0} from outside")
endif()
string(REGEX MATCHALL "[^ \n]+\n" needed "${output}")
message(STATUS "exports sqlite3_numvalesqlite_init alone; takes from outside only ${needed}")
