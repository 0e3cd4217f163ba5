# cmake -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DFOR=native|mingw32|mingw64
#       -P check_library_alone.cmake
#
# The library alone, as docs/building.md's first recipe builds it (tests and
# tools off), on a host without Wine or qemu: PATH holds links to every
# program of the real PATH but those, and Debian's own folders of Wine's
# loaders are ignored. The configure, build and install must succeed and
# give the library, the header, the CMake package and the pkg-config file,
# and build nothing else. The native build is also a distribution's: its
# flags come from CFLAGS and CXXFLAGS with a _FORTIFY_SOURCE level and a
# stack protector of their own, which every compile of the library must
# keep.
cmake_policy(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/../script_helpers.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
set(bin "${WORK_DIR}/path")
run(sh "${CMAKE_CURRENT_LIST_DIR}/path_without_emulators.sh" "${bin}")
set(ENV{PATH} "${bin}")
foreach(emulator wine wine64 qemu-aarch64)
  execute_process(COMMAND sh -c "command -v ${emulator}" RESULT_VARIABLE missing
                  OUTPUT_QUIET ERROR_QUIET)
  if(missing EQUAL 0)
    message(FATAL_ERROR "${emulator} is still on the PATH")
  endif()
endforeach()

set(build "${WORK_DIR}/build")
set(prefix "${WORK_DIR}/prefix")
set(args -G "${GENERATOR}" -DCMAKE_BUILD_TYPE=Release
    -DNUMVALE_BUILD_TESTS=OFF -DNUMVALE_BUILD_TOOLS=OFF
    "-DCMAKE_IGNORE_PATH=/usr/lib/wine;/usr/lib64/wine")
if(FOR STREQUAL "native")
  set(ENV{CFLAGS} "-g -D_FORTIFY_SOURCE=3 -fstack-protector-all")
  set(ENV{CXXFLAGS} "-g -D_FORTIFY_SOURCE=3 -fstack-protector-all")
  list(APPEND args -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
elseif(FOR STREQUAL "mingw32")
  list(APPEND args -DCMAKE_TOOLCHAIN_FILE=${SOURCE_DIR}/cmake/toolchain-mingw-i686.cmake)
elseif(FOR STREQUAL "mingw64")
  list(APPEND args -DCMAKE_TOOLCHAIN_FILE=${SOURCE_DIR}/cmake/toolchain-mingw-x86_64.cmake)
endif()
run("${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${build}" ${args})
if(NOT FOR STREQUAL "native")
  file(STRINGS "${build}/CMakeCache.txt" loader REGEX "^NUMVALE_WINE_LOADER:")
  if(NOT loader MATCHES "-NOTFOUND$")
    message(FATAL_ERROR "the toolchain file still found Wine: ${loader}")
  endif()
endif()
run("${CMAKE_COMMAND}" --build "${build}" --parallel 2)
run("${CMAKE_COMMAND}" --install "${build}" --prefix "${prefix}")

if(FOR STREQUAL "native")
  file(READ "${build}/compile_commands.json" commands)
  string(JSON count LENGTH "${commands}")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON command GET "${commands}" ${i} command)
    string(REGEX MATCHALL "_FORTIFY_SOURCE[=0-9]*" levels "${command}")
    if(NOT levels STREQUAL "_FORTIFY_SOURCE=3")
      message(FATAL_ERROR "CFLAGS set _FORTIFY_SOURCE=3, but the compile says ${levels}: "
                          "${command}")
    endif()
    string(REGEX MATCHALL "-f(no-)?stack-protector[-a-z]*" protectors "${command}")
    if(NOT protectors STREQUAL "-fstack-protector-all")
      message(FATAL_ERROR "CFLAGS set -fstack-protector-all, but the compile says "
                          "${protectors}: ${command}")
    endif()
  endforeach()
  set(expected lib/libnumvale.so)
else()
  set(expected bin/Numvale.dll lib/libNumvale.dll.a)
endif()
list(APPEND expected include/numvale.h lib/cmake/Numvale/NumvaleConfig.cmake
     lib/pkgconfig/numvale.pc)
foreach(file IN LISTS expected)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "the library alone installed no ${file}")
  endif()
endforeach()
file(GLOB programs "${build}/bin/*" "${build}/bin/*.exe")
list(FILTER programs INCLUDE REGEX "(_tests|numvale-host)(\\.exe)?$")
if(programs)
  message(FATAL_ERROR "the library alone built more: ${programs}")
endif()
message(STATUS "${FOR}: the library alone configured, built and installed without Wine or qemu")
