# cmake -DLIBRARY=libnumvale.so -DDEF=src/numvale.def -DABIDW=abidw -DABIDIFF=abidiff
#       -DBASELINE=tests/binary/numvale.abi -DCURRENT=build/.../numvale.abi
#       -P check_abi.cmake
#
# Writes the ABI of the built library (its exports, their parameter and
# return types, the records' layouts, read from its debug information) to
# CURRENT, and fails on any difference from BASELINE that abidiff reports
# (any non-zero status). Paths, source locations and build folders are left
# out, so that the dump depends on the interface alone. On a deliberate
# change, docs/releasing.md says how to refresh the baseline.
cmake_policy(VERSION 3.25)

execute_process(COMMAND readelf -S --wide "${LIBRARY}" OUTPUT_VARIABLE sections
                COMMAND_ERROR_IS_FATAL ANY)
if(NOT sections MATCHES "\\.debug_info")
  message(FATAL_ERROR "${LIBRARY} has no debug information: the ABI is read "
                      "from a build with -g (the release preset)")
endif()

execute_process(
  COMMAND "${ABIDW}" --exported-interfaces-only --no-corpus-path --no-comp-dir-path
          --no-show-locs --no-parameter-names
          --out-file "${CURRENT}" "${LIBRARY}"
  COMMAND_ERROR_IS_FATAL ANY)
# abidiff reads a damaged dump as far as it can and may then find no
# difference, so both dumps must name every export of the .def file.
file(STRINGS "${DEF}" exports REGEX "^    [A-Za-z0-9]+$")
list(TRANSFORM exports STRIP)
foreach(dump IN ITEMS "${BASELINE}" "${CURRENT}")
  file(READ "${dump}" text)
  foreach(export IN LISTS exports)
    string(FIND "${text}" "<elf-symbol name='${export}' " at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${dump} does not list the export ${export}")
    endif()
  endforeach()
endforeach()

execute_process(COMMAND "${ABIDIFF}" "${BASELINE}" "${CURRENT}"
                RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the library's ABI differs from ${BASELINE} (abidiff status "
                      "${status}):\n${report}\nIf the change is deliberate, see "
                      "docs/releasing.md: cp ${CURRENT} ${BASELINE}")
endif()
message(STATUS "ABI as in ${BASELINE}")
