# Release packages, made by CPack from the install rules (`cpack` in the
# build folder; docs/releasing.md):
#   Linux     libnumvale1 (component runtime: the shared library and its
#             SONAME link) and libnumvale-dev (component development: the
#             headers, the .so link, the CMake package, the pkg-config
#             file, the documentation), Debian packages with copyright,
#             changelog, shlibs and the ldconfig trigger
#   Windows   Numvale-VERSION-win32.zip (or -win64): everything installed
# Binaries are stripped, and every file in a package carries the release
# date of CHANGELOG.md as its time (cmake/package-config.cmake,
# cmake/package-times.cmake), so that two builds of one commit give the
# same bytes.

# The release date, from the version's entry in CHANGELOG.md.
file(STRINGS CHANGELOG.md _entry REGEX "^## \\[${PROJECT_VERSION}\\] - [0-9]+-[0-9]+-[0-9]+$")
if(NOT _entry MATCHES "([0-9]+-[0-9]+-[0-9]+)$")
  message(FATAL_ERROR "CHANGELOG.md has no entry '## [${PROJECT_VERSION}] - YYYY-MM-DD' "
                      "for the version of include/numvale.h")
endif()
set(NUMVALE_RELEASE_DATE "${CMAKE_MATCH_1}")
execute_process(COMMAND date -u -d "${NUMVALE_RELEASE_DATE}" +%s
                OUTPUT_VARIABLE CPACK_NUMVALE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)

set(NUMVALE_PACKAGE_MAINTAINER "The Numvale authors <maintainers@numvale.invalid>" CACHE STRING
    "Maintainer named in the Debian packages")

set(CPACK_PACKAGE_NAME numvale)
set(CPACK_PACKAGE_VENDOR "the Numvale authors")
set(CPACK_PACKAGE_CONTACT "${NUMVALE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/package-config.cmake")
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/package-times.cmake")
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build/")

if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(_width win64)
  else()
    set(_width win32)
  endif()
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "Numvale-${PROJECT_VERSION}-${_width}")
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL runtime development)
  set(_runtime libnumvale${PROJECT_VERSION_MAJOR})
  set(_development libnumvale-dev)
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${_runtime})
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${_development})
  # The SQLite extension (sqlite/), when it is built: libnumvale-sqlite.
  set(_packaged runtime development)
  if(TARGET numvale_sqlite)
    list(APPEND CPACK_COMPONENTS_ALL sqlite)
    list(APPEND _packaged sqlite)
    set(_sqlite libnumvale-sqlite)
    set(CPACK_DEBIAN_SQLITE_PACKAGE_NAME ${_sqlite})
    set(CPACK_DEBIAN_SQLITE_PACKAGE_SECTION database)
    # The module carries the library inside (sqlite/CMakeLists.txt); the
    # package still goes with the runtime one of its version.
    set(CPACK_COMPONENT_SQLITE_DEPENDS runtime)
  endif()
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
  # CPack puts CPACK_PACKAGE_DESCRIPTION_SUMMARY first, as the synopsis of
  # both packages.
  set(_about "Numvale lends a host program IEEE 754 decimal128 arithmetic,\n"
             "bit for bit as decNumber computes it, the reading and comparison\n"
             "of decimal64, and signed 128-bit integer arithmetic, through plain\n"
             "C functions over caller-owned records.\n")
  string(CONCAT CPACK_COMPONENT_RUNTIME_DESCRIPTION ${_about}
         "This package has the shared library.")
  string(CONCAT CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION ${_about}
         "This package has the C and C++ headers, the CMake package, the\n"
         "pkg-config file and the documentation.")
  string(CONCAT CPACK_COMPONENT_SQLITE_DESCRIPTION ${_about}
         "This package has numvale_sqlite, a loadable SQLite extension: exact\n"
         "decimal and 128-bit integer functions, sums and collations in SQL\n"
         "(.load ${CMAKE_INSTALL_FULL_LIBDIR}/numvale/numvale_sqlite).")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
  set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
  set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime)
  # The shared library's package activates Debian's ldconfig trigger.
  # CPack would call ldconfig from maintainer scripts of its own, which
  # lintian rejects; the empty scripts of cmake/debian take their place.
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA "${PROJECT_SOURCE_DIR}/cmake/debian/triggers"
      "${PROJECT_SOURCE_DIR}/cmake/debian/postinst" "${PROJECT_SOURCE_DIR}/cmake/debian/postrm")
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_STRICT_PERMISSION ON)

  # A cross build's packages are for its target, under Debian's name for
  # it, and take their Depends from cmake/cross-depends.cmake when CPack
  # runs (cmake/package-config.cmake).
  if(CMAKE_CROSSCOMPILING)
    execute_process(COMMAND dpkg-architecture -t ${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
                    OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
    find_program(NUMVALE_READELF readelf REQUIRED)
    set(CPACK_NUMVALE_READELF "${NUMVALE_READELF}")
    set(CPACK_NUMVALE_LIBRARY_PATH_FILE "${PROJECT_BINARY_DIR}/numvale-library-path.txt")
    file(GENERATE OUTPUT "${CPACK_NUMVALE_LIBRARY_PATH_FILE}" CONTENT "$<TARGET_FILE:numvale>")
    set(CPACK_NUMVALE_CROSS_DEPENDS "${PROJECT_SOURCE_DIR}/cmake/cross-depends.cmake")
  endif()

  # Each package's copyright and changelog, in Debian's formats, only in
  # the packages (EXCLUDE_FROM_ALL keeps them out of a plain install).
  include(cmake/debian-docs.cmake)
  foreach(_component IN LISTS _packaged)
    set(_doc "${PROJECT_BINARY_DIR}/debian/${_component}")
    numvale_debian_docs("${_doc}" ${_${_component}})
    install(FILES "${_doc}/copyright" "${_doc}/changelog.gz"
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${_${_component}}
      COMPONENT ${_component} EXCLUDE_FROM_ALL)
  endforeach()
  # The documentation that numvale.h points to goes with the headers; the
  # licence is in the copyright file.
  numvale_install_docs(${_development} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${_development}
                       COMPONENT development EXCLUDE_FROM_ALL FILES ${NUMVALE_DOC_PAGES})
endif()

include(CPack)
