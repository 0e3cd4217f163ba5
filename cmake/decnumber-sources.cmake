# Finds decNumber's source folder and sets _dn_dir to it: the folder that
# NUMVALE_DECNUMBER_SOURCE_DIR names (the cache variable, or else the
# environment variable of that name, which scripts/test sets so that every
# configure of a run shares one extraction), or else libdecnumber extracted
# from the GCC source tarball into _dn_extract (kept while the tarball is
# the same).
#
# Also a script: cmake -DDESTINATION=FOLDER -P cmake/decnumber-sources.cmake
# extracts into FOLDER and prints the source folder.

if(CMAKE_SCRIPT_MODE_FILE)
  set(_dn_extract "${DESTINATION}")
  set(NUMVALE_DECNUMBER_SOURCE_DIR "")
  set(NUMVALE_GCC_SOURCE_TARBALL "${TARBALL}")
endif()

set(_dn_dir "${NUMVALE_DECNUMBER_SOURCE_DIR}")
if(NOT _dn_dir AND NOT CMAKE_SCRIPT_MODE_FILE)
  set(_dn_dir "$ENV{NUMVALE_DECNUMBER_SOURCE_DIR}")
endif()
if(NOT _dn_dir)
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
      "(scripts/install-deps build installs it), or set NUMVALE_DECNUMBER_SOURCE_DIR.")
  endif()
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

if(CMAKE_SCRIPT_MODE_FILE)
  message("${_dn_dir}")
endif()
