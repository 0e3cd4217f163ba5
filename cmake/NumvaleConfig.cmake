# find_package(Numvale) gives the imported target Numvale::numvale: the
# shared library (Numvale.dll and its import library on Windows) with the
# include folder of numvale.h. The library links nothing a host must link
# too, so there are no dependencies to find.
# The oldest CMake this package supports (tests/cmake_versions checks it).
if(CMAKE_VERSION VERSION_LESS 3.16)
  set(Numvale_FOUND FALSE)
  set(Numvale_NOT_FOUND_MESSAGE "Numvale's package needs CMake 3.16 or newer")
  return()
endif()
include("${CMAKE_CURRENT_LIST_DIR}/NumvaleTargets.cmake")

# On Windows the target names MinGW's import library, libNumvale.dll.a. A
# host built with Microsoft's toolchain (cl, clang-cl, or clang for an
# -msvc target) gets Numvale.lib instead, the same table in the format its
# linker reads, installed beside it.
if(WIN32 AND (MSVC OR CMAKE_C_SIMULATE_ID STREQUAL "MSVC" OR
              CMAKE_CXX_SIMULATE_ID STREQUAL "MSVC"))
  get_target_property(_numvale_configurations Numvale::numvale IMPORTED_CONFIGURATIONS)
  foreach(_numvale_configuration IN LISTS _numvale_configurations)
    get_target_property(_numvale_gnu_library Numvale::numvale
                        IMPORTED_IMPLIB_${_numvale_configuration})
    get_filename_component(_numvale_folder "${_numvale_gnu_library}" DIRECTORY)
    if(NOT EXISTS "${_numvale_folder}/Numvale.lib")
      message(FATAL_ERROR "${_numvale_folder}/Numvale.lib, the import library for "
                          "Microsoft's linker, is missing from this installation")
    endif()
    set_target_properties(Numvale::numvale PROPERTIES
      IMPORTED_IMPLIB_${_numvale_configuration} "${_numvale_folder}/Numvale.lib")
  endforeach()
endif()
