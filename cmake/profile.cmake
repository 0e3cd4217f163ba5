# Profile-guided optimisation of the library and decNumber (GCC).
#
# The build configures and builds the project a second time, under
# profile/build, with the library instrumented (-fprofile-generate), runs
# cmake/profile/training.cc against it (under Wine for the DLL), and
# compiles the library here with that profile (-fprofile-use
# -fprofile-partial-training, so that code the training does not reach is
# optimised as without a profile). The training run is deterministic and
# the profile files are named relative to each build folder
# (-fprofile-prefix-path), so the library comes out the same from every
# clean build.

# Off by default: an ordinary build is one configure and one build that
# runs nothing it built. With it on, the build runs the training program of
# the target, so a cross build needs its emulator (Wine for the DLL).
option(NUMVALE_PGO "Profile-guided optimisation (the training runs the target's programs; GCC only)"
       OFF)
set(NUMVALE_PROFILE_STAGE "" CACHE INTERNAL "generate: the instrumented build of a profile-guided build")
set(NUMVALE_PROFILE_DIR "" CACHE INTERNAL "where the instrumented build writes its profile")
set(_profile_targets numvale numvale_decnumber)

if(NUMVALE_PROFILE_STAGE STREQUAL "generate")
  # -frandom-seed keeps the instrumentation's stamps free of the time,
  # -fprofile-prefix-map the checksums free of this folder's name.
  foreach(_target IN LISTS _profile_targets)
    target_compile_options(${_target} PRIVATE
      "-fprofile-generate=${NUMVALE_PROFILE_DIR}" "-fprofile-prefix-path=${PROJECT_BINARY_DIR}"
      "-fprofile-prefix-map=${PROJECT_BINARY_DIR}=." -fprofile-update=single
      -frandom-seed=numvale)
  endforeach()
  target_link_options(numvale PRIVATE "-fprofile-generate=${NUMVALE_PROFILE_DIR}")
  add_executable(numvale_training "${CMAKE_CURRENT_LIST_DIR}/profile/training.cc")
  target_link_libraries(numvale_training PRIVATE numvale)
  if(WIN32)
    target_link_options(numvale_training PRIVATE -static)
  endif()
  # A profile accumulates over runs: each training starts from none. The
  # profile also records the alignment of the buffers that memcpy and its
  # kin see, so the run goes without address-space randomisation.
  # Where the system refuses that (some containers do), the training runs
  # as it is: the library still builds, but may differ between builds.
  find_program(NUMVALE_SETARCH setarch REQUIRED)
  set(_no_randomisation "${NUMVALE_SETARCH}" "${CMAKE_HOST_SYSTEM_PROCESSOR}" -R)
  execute_process(COMMAND ${_no_randomisation} true RESULT_VARIABLE _setarch_result
                  OUTPUT_QUIET ERROR_QUIET)
  if(NOT _setarch_result EQUAL 0)
    message(WARNING "setarch -R is refused here: the profile training runs with "
                    "address-space randomisation, so two builds may differ")
    set(_no_randomisation "")
  endif()
  add_custom_target(numvale_training_run
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${NUMVALE_PROFILE_DIR}"
    COMMAND ${_no_randomisation}
            ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:numvale_training>
    WORKING_DIRECTORY "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
    VERBATIM)
  add_dependencies(numvale_training_run numvale_training)
  return()
endif()

set(NUMVALE_PGO_ENABLED OFF)
if(NOT NUMVALE_PGO)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR NUMVALE_SANITIZE OR NUMVALE_BUILD_FUZZERS)
  message(STATUS "NUMVALE_PGO is for GCC builds without sanitizers or fuzzing: not used here")
  return()
endif()
if(NUMVALE_NO_EMULATOR)
  message(FATAL_ERROR "NUMVALE_PGO runs the training program of the target, and this cross "
                      "build found no emulator to run it (Wine for the DLL)")
endif()
set(NUMVALE_PGO_ENABLED ON)

set(_profile_root "${PROJECT_BINARY_DIR}/profile")
set(_profile_data "${_profile_root}/data")
set(_profile_stamp "${_profile_root}/trained")
set(_profile_arguments
  -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
  -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}
  -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
  "-DCMAKE_C_FLAGS=${CMAKE_C_FLAGS}"
  "-DCMAKE_CXX_FLAGS=${CMAKE_CXX_FLAGS}"
  # Every option that changes the library's code, as here.
  -DNUMVALE_LTO=${NUMVALE_LTO}
  -DNUMVALE_HARDENING=${NUMVALE_HARDENING}
  -DNUMVALE_PGO=OFF
  -DNUMVALE_BUILD_TESTS=OFF -DNUMVALE_BUILD_TOOLS=OFF -DNUMVALE_BUILD_BENCHMARKS=OFF
  -DNUMVALE_PROFILE_STAGE=generate
  -DNUMVALE_PROFILE_DIR=${_profile_data})
# The same decNumber sources, extracted at the same place in that build's
# folder, so that the objects and their profile files have the same names.
if(NUMVALE_DECNUMBER_SOURCE_DIR)
  list(APPEND _profile_arguments -DNUMVALE_DECNUMBER_SOURCE_DIR=${NUMVALE_DECNUMBER_SOURCE_DIR})
else()
  list(APPEND _profile_arguments -DNUMVALE_GCC_SOURCE_TARBALL=${_dn_tarball})
endif()
if(CMAKE_TOOLCHAIN_FILE)
  list(APPEND _profile_arguments -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE})
endif()
file(GLOB_RECURSE _profile_inputs CONFIGURE_DEPENDS
  "${PROJECT_SOURCE_DIR}/src/*" "${PROJECT_SOURCE_DIR}/include/*"
  "${CMAKE_CURRENT_LIST_DIR}/profile/*")
add_custom_command(OUTPUT "${_profile_stamp}"
  COMMAND "${CMAKE_COMMAND}" -S "${PROJECT_SOURCE_DIR}" -B "${_profile_root}/build"
          -G "${CMAKE_GENERATOR}" ${_profile_arguments}
  COMMAND "${CMAKE_COMMAND}" --build "${_profile_root}/build" --target numvale_training_run
  COMMAND "${CMAKE_COMMAND}" -E touch "${_profile_stamp}"
  DEPENDS ${_profile_inputs} "${CMAKE_CURRENT_LIST_FILE}" "${PROJECT_SOURCE_DIR}/CMakeLists.txt"
          "${CMAKE_CURRENT_LIST_DIR}/decnumber.cmake"
  COMMENT "Training run of the profile-guided build"
  VERBATIM)
add_custom_target(numvale_profile DEPENDS "${_profile_stamp}")

# The decimal sources and decNumber only: the integer exports came out of
# the profile no faster and in places slower (division on some divisor
# sizes), so they are compiled as without it.
foreach(_target IN LISTS _profile_targets)
  add_dependencies(${_target} numvale_profile)
  get_target_property(_sources ${_target} SOURCES)
  list(FILTER _sources INCLUDE REGEX "\\.(c|cc)$")
  list(FILTER _sources EXCLUDE REGEX "^src/integer/")
  set_property(SOURCE ${_sources} APPEND PROPERTY COMPILE_OPTIONS
    "-fprofile-use=${_profile_data}" "-fprofile-prefix-path=${PROJECT_BINARY_DIR}"
    "-fprofile-prefix-map=${PROJECT_BINARY_DIR}=." -fprofile-partial-training
    -Wno-missing-profile)
  set_property(SOURCE ${_sources} APPEND PROPERTY OBJECT_DEPENDS "${_profile_stamp}")
endforeach()
