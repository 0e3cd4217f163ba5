# Read by CPack before it makes each package (CPACK_PROJECT_CONFIG_FILE):
# the tools it runs take the release time from SOURCE_DATE_EPOCH (strip
# stamps a stripped DLL with it; CPACK_NUMVALE_EPOCH is the date of the
# version's entry in CHANGELOG.md) and the zip's times are written in UTC,
# so that a package does not depend on when or where it was made.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_NUMVALE_EPOCH}")
endif()
set(ENV{TZ} UTC)

# The runtime package's Depends in a cross build (cmake/packaging.cmake).
if(CPACK_NUMVALE_CROSS_DEPENDS AND CPACK_GENERATOR STREQUAL "DEB")
  include("${CPACK_NUMVALE_CROSS_DEPENDS}")
endif()

# The SQLite extension is a module that SQLite loads by path, with no SONAME
# by design (docs/releasing.md); CPackDeb's one developer warning, that a
# shared object in a package has none for the shlibs file, would only say so.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CMAKE_SUPPRESS_DEVELOPER_WARNINGS ON)
endif()
