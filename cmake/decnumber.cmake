# decNumber, built from source as a static, position-independent library,
# numvale_decnumber.
#
# By default the sources come from the GCC source tarball that Debian's
# gcc-12-source package installs (its libdecnumber folder, densely packed
# decimal modules only, and the licence texts COPYING3 and COPYING.RUNTIME
# from the top of the tree); they are extracted into the build tree at
# configure time and never kept in the repository.
# NUMVALE_DECNUMBER_SOURCE_DIR points the build at another decNumber source
# folder instead: either that layout (decimal128.c under dpd/) or IBM's flat
# distribution (decimal128.c beside decNumber.c).
#
# NUMVALE_DECNUMBER_LICENSE_FILES lists the licence texts that travel with
# every binary: COPYING* and *licen[cs]e* files of the source folder or of
# the folder above it (GCC's tree).

set(NUMVALE_DECNUMBER_SOURCE_DIR "" CACHE PATH
    "decNumber source folder (empty: extract libdecnumber from the GCC source tarball)")
set(NUMVALE_GCC_SOURCE_TARBALL "" CACHE FILEPATH
    "GCC source tarball to take decNumber from (empty: search /usr/src/gcc-*)")

if(NUMVALE_DECNUMBER_SOURCE_DIR)
  set(_dn_dir "${NUMVALE_DECNUMBER_SOURCE_DIR}")
else()
  set(_dn_tarball "${NUMVALE_GCC_SOURCE_TARBALL}")
  if(NOT _dn_tarball)
    file(GLOB _dn_candidates /usr/src/gcc-*/gcc-*.tar.xz)
    list(FILTER _dn_candidates EXCLUDE REGEX "gm2-")
    list(SORT _dn_candidates COMPARE NATURAL)
    list(POP_BACK _dn_candidates _dn_tarball)
  endif()
  if(NOT _dn_tarball OR NOT EXISTS "${_dn_tarball}")
    message(FATAL_ERROR
      "decNumber sources not found: install Debian's gcc-12-source package "
      "(scripts/install-deps does), or set NUMVALE_DECNUMBER_SOURCE_DIR.")
  endif()
  set(_dn_extract "${PROJECT_BINARY_DIR}/_deps/decnumber")
  set(_dn_patterns "*/libdecnumber/*" "*/COPYING3" "*/COPYING.RUNTIME")
  set(_dn_stamp "${_dn_extract}/extracted-from.txt")
  set(_dn_previous "")
  if(EXISTS "${_dn_stamp}")
    file(READ "${_dn_stamp}" _dn_previous)
  endif()
  if(NOT _dn_previous STREQUAL "${_dn_tarball} ${_dn_patterns}")
    message(STATUS "Extracting decNumber from ${_dn_tarball}")
    file(REMOVE_RECURSE "${_dn_extract}")
    file(ARCHIVE_EXTRACT INPUT "${_dn_tarball}" DESTINATION "${_dn_extract}"
         PATTERNS ${_dn_patterns})
    file(WRITE "${_dn_stamp}" "${_dn_tarball} ${_dn_patterns}")
  endif()
  file(GLOB _dn_dir LIST_DIRECTORIES true "${_dn_extract}/*/libdecnumber")
endif()

if(EXISTS "${_dn_dir}/dpd/decimal128.c")
  set(_dn_dpd_dir "${_dn_dir}/dpd")
elseif(EXISTS "${_dn_dir}/decimal128.c")
  set(_dn_dpd_dir "${_dn_dir}")
else()
  message(FATAL_ERROR "no decNumber sources in '${_dn_dir}'")
endif()
message(STATUS "decNumber sources: ${_dn_dir}")
set(NUMVALE_DECNUMBER_DIR "${_dn_dir}")

get_filename_component(_dn_parent "${_dn_dir}" DIRECTORY)
file(GLOB NUMVALE_DECNUMBER_LICENSE_FILES
     "${_dn_dir}/COPYING*" "${_dn_dir}/*[Ll]icen[cs]e*" "${_dn_dir}/*LICEN[CS]E*")
if(NOT NUMVALE_DECNUMBER_LICENSE_FILES)
  file(GLOB NUMVALE_DECNUMBER_LICENSE_FILES "${_dn_parent}/COPYING3" "${_dn_parent}/COPYING.RUNTIME")
endif()
if(NOT NUMVALE_DECNUMBER_LICENSE_FILES)
  message(FATAL_ERROR "no licence text beside decNumber's sources in '${_dn_dir}' "
                      "(COPYING*, *licence*): a binary built from them must carry it")
endif()

set(NUMVALE_DECNUMBER_SOURCES
  "${_dn_dir}/decContext.c"
  "${_dn_dir}/decNumber.c"
  "${_dn_dpd_dir}/decimal64.c"
  "${_dn_dpd_dir}/decimal128.c")
add_library(numvale_decnumber STATIC ${NUMVALE_DECNUMBER_SOURCES})
# The glue folder comes first so that its config.h is the one found.
target_include_directories(numvale_decnumber SYSTEM PUBLIC
  "${CMAKE_CURRENT_LIST_DIR}/decnumber-glue" "${_dn_dir}" "${_dn_dpd_dir}")
# The configuration is part of the library's interface: it fixes the status
# word's bits and the records' byte order. DECNUMDIGITS is set by each
# source before it includes decNumber.h, not here. DECLITEND is the target's
# byte order, for decNumber distributions that read no config.h (GCC's takes
# it from WORDS_BIGENDIAN in the glue's).
if(CMAKE_C_BYTE_ORDER STREQUAL "BIG_ENDIAN")
  set(_dn_little_endian 0)
else()
  set(_dn_little_endian 1)
endif()
target_compile_definitions(numvale_decnumber PUBLIC
  DECDPUN=3 DECEXTFLAG=1 DECSUBSET=0 DECLITEND=${_dn_little_endian})
set_target_properties(numvale_decnumber PROPERTIES
  POSITION_INDEPENDENT_CODE ON
  C_VISIBILITY_PRESET hidden
  C_STANDARD 99)
# decNumberFromString accumulates long exponents in signed int arithmetic
# that can overflow before its own range check runs; -fwrapv makes that
# wrap as the code expects instead of being undefined behaviour.
target_compile_options(numvale_decnumber PRIVATE -fwrapv -w)

# A second build of decNumber's arithmetic module with nine-digit units, for
# division only: with three-digit units decNumberDivide spends most of its
# time in multiply-subtract passes over them, three times as many as here.
# Its header is a build-tree copy with the one value DECDPUN changed
# (decNumber.h defines it itself, so -D cannot), and the module is copied
# beside it so that its #include "decNumber.h" finds the copy. Every
# external name of the module takes the prefix numvale_dpun9_ through a
# generated header of #defines, so that both builds link into one library.
# Everything else (decContext, the record codecs) stays the three-digit
# build's; src/decimal/nine_digit.h is the whole interface between the two.
set(_dn9_dir "${PROJECT_BINARY_DIR}/_deps/decnumber9")
file(READ "${_dn_dir}/decNumber.h" _dn_header)
string(REGEX REPLACE "#define DECDPUN 3([ \t])" "#define DECDPUN 9\\1" _dn9_header "${_dn_header}")
if(_dn9_header STREQUAL _dn_header)
  message(FATAL_ERROR "no '#define DECDPUN 3' in ${_dn_dir}/decNumber.h")
endif()
file(CONFIGURE OUTPUT "${_dn9_dir}/decNumber.h" CONTENT "${_dn9_header}")
configure_file("${_dn_dir}/decNumber.c" "${_dn9_dir}/decNumber.c" COPYONLY)
# decNumberSymbols.h lists them (for libgcc's own renaming).
file(STRINGS "${_dn_dir}/decNumberSymbols.h" _dn_symbols REGEX "^#define [A-Za-z0-9_]+ ")
list(TRANSFORM _dn_symbols REPLACE "^#define ([A-Za-z0-9_]+) .*" "#define \\1 numvale_dpun9_\\1")
list(JOIN _dn_symbols "\n" _dn_symbols)
file(CONFIGURE OUTPUT "${_dn9_dir}/renamed.h"
     CONTENT "/* decNumber's names in its nine-digit build. */\n${_dn_symbols}\n")

add_library(numvale_decnumber9 STATIC
  "${_dn9_dir}/decNumber.c"
  "${PROJECT_SOURCE_DIR}/src/decimal/nine_digit.c")
target_include_directories(numvale_decnumber9 PRIVATE
  "${_dn9_dir}" "${PROJECT_SOURCE_DIR}/src" "${CMAKE_CURRENT_LIST_DIR}/decnumber-glue"
  "${_dn_dir}")
target_include_directories(numvale_decnumber9 INTERFACE "${PROJECT_SOURCE_DIR}/src")
# decContext comes from the three-digit build.
target_link_libraries(numvale_decnumber9 INTERFACE numvale_decnumber)
# DECBUFFER 41 holds every buffer of a division of 34-digit operands on the
# stack, so that division takes no heap memory.
target_compile_definitions(numvale_decnumber9 PRIVATE
  DECEXTFLAG=1 DECSUBSET=0 DECLITEND=${_dn_little_endian} DECBUFFER=41)
target_compile_options(numvale_decnumber9 PRIVATE
  -include "${_dn9_dir}/renamed.h" -fwrapv -w)
set_target_properties(numvale_decnumber9 PROPERTIES
  POSITION_INDEPENDENT_CODE ON
  C_VISIBILITY_PRESET hidden
  C_STANDARD 99)
