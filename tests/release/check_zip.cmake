# cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DVERSION=1.2.3
#       -DWIDTH=win32|win64 -DARCH=i686|x86-64 -DOBJDUMP=... -DLIST=zip-contents.txt
#       -DCPACK=... -P check_zip.cmake
#
# Makes the Windows zip of the build with CPack, unpacks it and checks that
# it holds exactly the files of LIST, under one folder named as the zip,
# that the links of its documentation resolve within it, and that the DLL
# is stripped and exports exactly the names of the .def file.
cmake_policy(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/../script_helpers.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
run("${CPACK}" -G ZIP --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK_DIR}/packages")
set(name "Numvale-${VERSION}-${WIDTH}")
file(GLOB zips "${WORK_DIR}/packages/*.zip")
if(NOT zips STREQUAL "${WORK_DIR}/packages/${name}.zip")
  message(FATAL_ERROR "zips made: ${zips}, expected ${name}.zip")
endif()
file(MAKE_DIRECTORY "${WORK_DIR}/unpacked")
run("${CMAKE_COMMAND}" -E chdir "${WORK_DIR}/unpacked" "${CMAKE_COMMAND}" -E tar xf "${zips}")

file(STRINGS "${LIST}" lines REGEX "^[^#]")
set(expected "")
foreach(line IN LISTS lines)
  if(line STREQUAL "@DOCS@")
    file(GLOB_RECURSE docs RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/docs/*")
    list(TRANSFORM docs PREPEND "share/doc/numvale/")
    list(APPEND expected ${docs})
  else()
    string(REPLACE "@ARCH@" "${ARCH}" line "${line}")
    list(APPEND expected "${line}")
  endif()
endforeach()
list(TRANSFORM expected PREPEND "${name}/")
file(GLOB_RECURSE found RELATIVE "${WORK_DIR}/unpacked" LIST_DIRECTORIES false
     "${WORK_DIR}/unpacked/*")
require_same_files("${name}.zip differs from ${LIST}" "${found}" "${expected}")
require_links_resolve("${WORK_DIR}/unpacked/${name}" share/doc/numvale)

set(dll "${WORK_DIR}/unpacked/${name}/bin/Numvale.dll")
run("${OBJDUMP}" -h -t "${dll}")
if(NOT output MATCHES "no symbols" OR output MATCHES "\\.debug_")
  message(FATAL_ERROR "${name}/bin/Numvale.dll is not stripped:\n${output}")
endif()
if(WIDTH STREQUAL "win64")
  set(pointer_size 8)
else()
  set(pointer_size 4)
endif()
run("${CMAKE_COMMAND}" -DLIBRARY=${dll} -DDEF=${SOURCE_DIR}/src/numvale.def -DTOOL=${OBJDUMP}
    -DWINDOWS=1 -DPOINTER_SIZE=${pointer_size} -P ${SOURCE_DIR}/tests/binary/check_exports.cmake)
list(LENGTH found count)
message(STATUS "${name}.zip: the ${count} files of the list, the DLL stripped")
