# decNumber, built from source as a static, position-independent library,
# numvale_decnumber.
#
# By default the sources come from the GCC source tarball that Debian's
# gcc-12-source package installs (its libdecnumber folder, densely packed
# decimal modules only, and the licence texts COPYING3 and COPYING.RUNTIME
# from the top of the tree); they are extracted into the build tree at
# configure time and never kept in the repository.
# NUMVALE_DECNUMBER_SOURCE_DIR (cmake/decnumber-sources.cmake) points the
# build at another decNumber source folder instead: either that layout
# (decimal128.c under dpd/) or IBM's flat distribution (decimal128.c beside
# decNumber.c).
#
# NUMVALE_DECNUMBER_LICENSE_FILES lists the licence texts that travel with
# every binary: COPYING* and *licen[cs]e* files of the source folder or of
# the folder above it (GCC's tree).

set(NUMVALE_DECNUMBER_SOURCE_DIR "" CACHE PATH
    "decNumber source folder (empty: extract libdecnumber from the GCC source tarball)")
set(NUMVALE_GCC_SOURCE_TARBALL "" CACHE FILEPATH
    "GCC source tarball to take decNumber from (empty: search /usr/src/gcc-*)")

set(_dn_extract "${PROJECT_BINARY_DIR}/_deps/decnumber")
include(${CMAKE_CURRENT_LIST_DIR}/decnumber-sources.cmake)

if(EXISTS "${_dn_dir}/dpd/decimal128.c")
  set(_dn_dpd_dir "${_dn_dir}/dpd")
elseif(EXISTS "${_dn_dir}/decimal128.c")
  set(_dn_dpd_dir "${_dn_dir}")
else()
  message(FATAL_ERROR "no decNumber sources in '${_dn_dir}'")
endif()
message(STATUS "decNumber sources: ${_dn_dir}")
set(NUMVALE_DECNUMBER_DIR "${_dn_dir}")

# A folder outside the source and build folders (scripts/test shares one
# among its builds) is mapped too, so that no path of it gets into a file.
get_filename_component(_dn_parent "${_dn_dir}" DIRECTORY)
string(FIND "${_dn_parent}/" "${PROJECT_SOURCE_DIR}/" _dn_in_source)
string(FIND "${_dn_parent}/" "${PROJECT_BINARY_DIR}/" _dn_in_build)
if(NOT _dn_in_source EQUAL 0 AND NOT _dn_in_build EQUAL 0)
  add_compile_options("-ffile-prefix-map=${_dn_parent}/=decnumber/")
  add_link_options("$<$<CXX_COMPILER_ID:GNU>:-ffile-prefix-map=${_dn_parent}/=decnumber/>")
endif()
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
# DECBUFFER 41 holds every buffer of a division of 34-digit operands on the
# stack (the default, 36, takes heap memory for 34-digit divisors), so that
# the divisions the library's binary path leaves to decNumber take none.
target_compile_definitions(numvale_decnumber PRIVATE DECBUFFER=41)
