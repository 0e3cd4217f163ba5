# cmake -DSOURCE_DIR=... -P check_cmake_versions.cmake
#
# The oldest CMake that each way of using the project supports, as its own
# files state it: the subproject (add_subdirectory) by the lower end of
# cmake_minimum_required(VERSION MIN...MAX) in CMakeLists.txt, the
# installed package by the CMAKE_VERSION check of NumvaleConfig.cmake.
# Debian 12 has no older CMake to run them with, so this checks the files
# that each reads for the commands, signatures, generator expressions and
# properties that came after that version; the list holds those within
# this project's reach, not all of CMake's. The version policies themselves
# are exercised by the hosts of the install_consumer and embedded_subproject
# tests, which declare the oldest versions.
cmake_policy(VERSION 3.25)

# VERSION;REGEX pairs: what came in CMake VERSION.
set(newer
  "3.17;foreach\\([^)]*ZIP_LISTS" "3.17;message\\(CHECK_"
  "3.18;file\\((CONFIGURE|ARCHIVE_)" "3.18;COMPARE NATURAL" "3.18;cmake_language\\("
  "3.18;\\$<DEVICE_LINK"
  "3.19;file\\((REAL_PATH|CHMOD)" "3.19;COMMAND_ERROR_IS_FATAL" "3.19;string\\(JSON"
  "3.19;\\$<CONFIG:[^>]*," "3.19;Check(Compiler|Linker)Flag|CheckSource(Compiles|Runs)"
  "3.20;cmake_path\\(" "3.20;FILE_PERMISSIONS" "3.20;USE_SOURCE_PERMISSIONS"
  "3.20;\\$<(OUTPUT|COMMAND)_CONFIG"
  "3.21;file\\(COPY_FILE" "3.21;IMPORTED_RUNTIME_ARTIFACTS|RUNTIME_DEPENDENC"
  "3.21;TARGET_RUNTIME_DLLS" "3.21;PROJECT_IS_TOP_LEVEL" "3.21;_STANDARD 23"
  "3.23;FILE_SET|HEADER_SETS"
  "3.24;\\$<(LINK_LIBRARY|LINK_GROUP|PATH):" "3.24;COMPILE_WARNING_AS_ERROR"
  "3.24;find_package\\([^)]*GLOBAL"
  "3.25;(^|[^a-z_])(end)?block\\(" "3.25;PROPAGATE" "3.25;VALIDATOR"
  "3.25;SOURCE_FROM_(CONTENT|VAR|FILE)")

function(check what minimum)
  foreach(file IN LISTS ARGN)
    file(STRINGS "${SOURCE_DIR}/${file}" lines)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      string(REGEX REPLACE "#.*" "" code "${line}")
      set(pairs ${newer})
      while(pairs)
        list(POP_FRONT pairs version pattern)
        if(version VERSION_GREATER minimum AND code MATCHES "${pattern}")
          message(SEND_ERROR "${file}:${number}: needs CMake ${version}, but ${what} "
                             "claims ${minimum}: ${line}")
        endif()
      endwhile()
    endforeach()
  endforeach()
endfunction()

file(STRINGS "${SOURCE_DIR}/CMakeLists.txt" first LIMIT_COUNT 1)
if(NOT first MATCHES "^cmake_minimum_required\\(VERSION ([0-9.]+)\\.\\.\\.([0-9.]+)\\)$")
  message(FATAL_ERROR "CMakeLists.txt does not begin with cmake_minimum_required(VERSION MIN...MAX)")
endif()
set(subproject "${CMAKE_MATCH_1}")
file(STRINGS "${SOURCE_DIR}/cmake/NumvaleConfig.cmake" guard REGEX "CMAKE_VERSION VERSION_LESS")
if(NOT guard MATCHES "VERSION_LESS ([0-9.]+)")
  message(FATAL_ERROR "cmake/NumvaleConfig.cmake states no oldest CMake")
endif()
set(package "${CMAKE_MATCH_1}")

# What a project that adds this folder reads (with NUMVALE_INSTALL too);
# the packaging and the tests are for the top-level build, which needs the
# presets' CMake (3.25).
check("the subproject" ${subproject} CMakeLists.txt tools/CMakeLists.txt
      cmake/hardening.cmake cmake/decnumber.cmake cmake/emulator.cmake
      cmake/notices.cmake)
check("the installed package" ${package} cmake/NumvaleConfig.cmake)
message(STATUS "the subproject needs CMake ${subproject}, the installed package ${package}")
