# The licences and notices that travel with every binary, and the
# documentation, installed into the doc folder (share/doc/numvale):
#   LICENSE, THIRD-PARTY-NOTICES.md, CHANGELOG.md, README.md, CONTRIBUTING.md,
#   docs/
#   decNumber/   the licence texts of the decNumber sources built
#                (NUMVALE_DECNUMBER_LICENSE_FILES, cmake/decnumber.cmake)
#   runtime/     Windows only: the licences of the start-up code and helpers
#                that the DLL links statically (Debian's copyright files of
#                their packages, or NUMVALE_MINGW_CRT_LICENSE and
#                NUMVALE_LIBGCC_LICENSE)
# The texts of others are taken from where they belong at configure time
# and are never kept in the repository.
# The pages, with links mended for the installed tree (installed-docs.cmake);
# the Debian development package installs the same pages (packaging.cmake).
include(cmake/installed-docs.cmake)
file(GLOB _pages RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*)
set(NUMVALE_DOC_PAGES README.md CHANGELOG.md CONTRIBUTING.md THIRD-PARTY-NOTICES.md ${_pages})
numvale_install_docs(numvale DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT documentation
                     FILES LICENSE ${NUMVALE_DOC_PAGES})
install(FILES ${NUMVALE_DECNUMBER_LICENSE_FILES}
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/decNumber COMPONENT documentation)

if(WIN32)
  # The DLL links the MinGW-w64 runtime's start-up objects (libmingw32.a,
  # libmingwex.a, libmsvcrt.a, dllcrt2.o) and some of libgcc.a
  # statically (THIRD-PARTY-NOTICES.md lists them, from the link
  # map). Their licence texts are found where Debian's packages of this
  # width put them, /usr/share/doc/PACKAGE/copyright; on another host the
  # two options name the files.
  string(REPLACE "_" "-" _debian_arch "${CMAKE_SYSTEM_PROCESSOR}")
  find_file(NUMVALE_MINGW_CRT_LICENSE copyright
    PATHS /usr/share/doc/mingw-w64-${_debian_arch}-dev
    DOC "licence of the MinGW-w64 runtime that the DLL links" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  find_file(NUMVALE_LIBGCC_LICENSE copyright
    PATHS /usr/share/doc/gcc-mingw-w64-${_debian_arch}-posix
    DOC "licence of the libgcc that the DLL links" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  foreach(_option IN ITEMS NUMVALE_MINGW_CRT_LICENSE NUMVALE_LIBGCC_LICENSE)
    if(NOT EXISTS "${${_option}}")
      message(FATAL_ERROR "${_option}: no licence file '${${_option}}'; the Windows build "
                          "installs it beside the DLL (set ${_option} to its path)")
    endif()
    # A Debian copyright file is named after the folder it really is in
    # (Debian may link one package's doc folder to another's).
    file(REAL_PATH "${${_option}}" _file)
    get_filename_component(_name "${_file}" NAME)
    if(_name STREQUAL "copyright")
      get_filename_component(_folder "${_file}" DIRECTORY)
      get_filename_component(_name "${_folder}" NAME)
      string(APPEND _name .copyright)
    endif()
    install(FILES "${_file}" DESTINATION ${CMAKE_INSTALL_DOCDIR}/runtime
      RENAME ${_name} COMPONENT documentation)
  endforeach()
endif()
