# The licences and notices that travel with every binary, and the
# documentation, installed into the doc folder (share/doc/numvale):
#   LICENSE, THIRD-PARTY-NOTICES.md, CHANGELOG.md, README.md, docs/
#   decNumber/   the licence texts of the decNumber sources built
#                (NUMVALE_DECNUMBER_LICENSE_FILES, cmake/decnumber.cmake)
#   runtime/     Windows only: the Debian copyright files of the packages
#                whose start-up code and helpers the DLL links statically
# The texts of others are taken from where they belong at configure time
# and are never kept in the repository.
install(FILES LICENSE THIRD-PARTY-NOTICES.md CHANGELOG.md README.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT documentation)
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs COMPONENT documentation)
install(FILES ${NUMVALE_DECNUMBER_LICENSE_FILES}
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/decNumber COMPONENT documentation)

if(WIN32)
  # The DLL links the MinGW-w64 runtime's start-up objects (libmingw32.a,
  # libmingwex.a, libmsvcrt.a, dllcrt2.o) and some of libgcc.a
  # statically (THIRD-PARTY-NOTICES.md lists them).
  # The packages that ship them are found from the files the compiler
  # links, so that the 32-bit and the 64-bit build each name their own.
  execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=libmingw32.a
                  OUTPUT_VARIABLE _crt OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${CMAKE_C_COMPILER} -print-libgcc-file-name
                  OUTPUT_VARIABLE _libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
  foreach(_linked IN ITEMS "${_crt}" "${_libgcc}")
    file(REAL_PATH "${_linked}" _linked)
    execute_process(COMMAND dpkg-query -S "${_linked}" OUTPUT_VARIABLE _owner
                    RESULT_VARIABLE _status OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REGEX REPLACE ":.*" "" _owner "${_owner}")
    # Debian may point a package's doc folder at another's (a symbolic
    # link); the file is then named after the folder it really is in.
    file(REAL_PATH "/usr/share/doc/${_owner}" _doc)
    if(NOT _status EQUAL 0 OR NOT EXISTS "${_doc}/copyright")
      message(FATAL_ERROR "no Debian copyright file for ${_linked}: "
                          "the Windows build's notices come from it")
    endif()
    get_filename_component(_package "${_doc}" NAME)
    install(FILES "${_doc}/copyright" DESTINATION ${CMAKE_INSTALL_DOCDIR}/runtime
      RENAME ${_package}.copyright COMPONENT documentation)
  endforeach()
endif()
