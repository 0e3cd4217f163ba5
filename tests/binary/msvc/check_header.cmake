# cmake -DCLANG_CL=... -DNM=llvm-nm -DTRIPLE=triple -DINCLUDE=dir -DSOURCE=file.c
#       -DDEF=numvale.def -DWORK_DIR=dir -P check_header.cmake
#
# Compiles SOURCE, which includes numvale.h and calls every export, with
# clang-cl in MSVC mode as C (/TC) and as C++ (/TP) at /W4 /WX, and reads
# the imports each object names: through the import table (__imp_) by
# default, as plain calls with NUMVALE_NO_DLLIMPORT. (The source comes after
# --, as clang-cl takes a path beginning with / for an option.)
cmake_policy(VERSION 3.25)
file(STRINGS "${DEF}" exports REGEX "^    [A-Za-z0-9]+$")
list(TRANSFORM exports STRIP)
# x86 C names take a leading underscore.
set(prefix "")
if(TRIPLE MATCHES "^i686")
  set(prefix "_")
endif()
file(MAKE_DIRECTORY "${WORK_DIR}")

set(faults "")
foreach(language /TC /TP)
  foreach(variant dllimport plain)
    string(REPLACE "/" "" mode "${language}")
    set(object "${WORK_DIR}/${variant}-${mode}.obj")
    set(definitions "")
    if(variant STREQUAL "plain")
      set(definitions /DNUMVALE_NO_DLLIMPORT)
    endif()
    execute_process(
      COMMAND "${CLANG_CL}" --target=${TRIPLE} /nologo ${language} /W4 /WX /GS-
              ${definitions} "/I${INCLUDE}" "/Fo${object}" /c -- "${SOURCE}"
      RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0 OR output MATCHES "warning")
      string(APPEND faults "\n  ${language} ${variant}: ${output}")
      continue()
    endif()
    execute_process(COMMAND "${NM}" -u "${object}" OUTPUT_VARIABLE undefined
                    COMMAND_ERROR_IS_FATAL ANY)
    foreach(export IN LISTS exports)
      if(variant STREQUAL "dllimport")
        set(name "__imp_${prefix}${export}")
      else()
        set(name "${prefix}${export}")
      endif()
      if(NOT undefined MATCHES "(^|[ \n])${name}\n")
        string(APPEND faults "\n  ${language} ${variant}: ${export} not called as ${name}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "numvale.h in MSVC mode (${TRIPLE}):${faults}")
endif()
message(STATUS "numvale.h compiles cleanly as C and C++ for ${TRIPLE}, "
               "with and without dllimport")
