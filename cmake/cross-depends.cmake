# Read by CPack for a cross build's Debian packages (through
# cmake/package-config.cmake): the runtime package's Depends, from the
# symbol versions the library needs. dpkg-shlibdeps knows only the build
# machine's libraries and names the cross toolchain's packages. The versions
# follow the symbols files of Debian's libc6 and libgcc-s1: GLIBC_2.17
# first came with libc6 2.17, GCC_3.0 with libgcc-s1 3.0. A library or a
# version of another form stops the packaging rather than guess.
file(READ "${CPACK_NUMVALE_LIBRARY_PATH_FILE}" _library)
execute_process(COMMAND "${CPACK_NUMVALE_READELF}" --version-info --wide "${_library}"
                OUTPUT_VARIABLE _versions COMMAND_ERROR_IS_FATAL ANY)
set(_glibc "")
set(_gcc "")
string(REGEX MATCHALL "File: [^ ]+|Name: [^ ]+" _entries "${_versions}")
foreach(_entry IN LISTS _entries)
  if(_entry MATCHES "^File: (libc\\.so\\.6|ld-.*)$")
    set(_file libc)
  elseif(_entry MATCHES "^File: libgcc_s\\.so\\.1$")
    set(_file libgcc)
  elseif(_entry MATCHES "^File: (.*)")
    message(FATAL_ERROR "${_library} needs ${CMAKE_MATCH_1}: no package known for it")
  elseif(_file STREQUAL "libc" AND _entry MATCHES "^Name: GLIBC_([0-9]+\\.[0-9]+)$")
    if(NOT _glibc OR CMAKE_MATCH_1 VERSION_GREATER _glibc)
      set(_glibc "${CMAKE_MATCH_1}")
    endif()
  elseif(_file STREQUAL "libgcc" AND _entry MATCHES "^Name: GCC_([0-9]+\\.[0-9]+)(\\.0)?$")
    if(NOT _gcc OR CMAKE_MATCH_1 VERSION_GREATER _gcc)
      set(_gcc "${CMAKE_MATCH_1}")
    endif()
  else()
    message(FATAL_ERROR "${_library}: no package version known for '${_entry}'")
  endif()
endforeach()
set(_depends "")
if(_glibc)
  list(APPEND _depends "libc6 (>= ${_glibc})")
endif()
if(_gcc)
  list(APPEND _depends "libgcc-s1 (>= ${_gcc})")
endif()
list(JOIN _depends ", " CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS)
