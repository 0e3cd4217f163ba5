# cmake -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DC_COMPILER=...
#       -DCXX_COMPILER=... [-DFLAT_FROM=libdecnumber folder] -P check_embed.cmake
#
# Configures parent/, a project with its own decnumber target that adds
# Numvale with add_subdirectory, builds it and runs its program, which must
# print "parent: 2.50 + 1.5 = 4.00". Checks that the embedded Numvale left
# the parent's build type alone and installs nothing.
#
# With FLAT_FROM, the parent builds Numvale from a decNumber folder laid out
# as IBM's own distribution is, every source and header side by side with
# the licence texts: the files of GCC's libdecnumber at FLAT_FROM (and its
# dpd/ folder), with COPYING3 and COPYING.RUNTIME from the tree above.
cmake_policy(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/../script_helpers.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
set(build "${WORK_DIR}/build")
set(args -G "${GENERATOR}" -DCMAKE_C_COMPILER=${C_COMPILER}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DNUMVALE_SOURCE_DIR=${SOURCE_DIR})

if(FLAT_FROM)
  set(flat "${WORK_DIR}/decNumber")
  file(GLOB files "${FLAT_FROM}/*.[ch]" "${FLAT_FROM}/dpd/*.[ch]")
  get_filename_component(tree "${FLAT_FROM}" DIRECTORY)
  file(COPY ${files} "${tree}/COPYING3" "${tree}/COPYING.RUNTIME" DESTINATION "${flat}")
  if(EXISTS "${flat}/dpd")
    message(FATAL_ERROR "${flat} is not flat")
  endif()
  list(APPEND args -DNUMVALE_DECNUMBER_SOURCE_DIR=${flat})
endif()

run("${CMAKE_COMMAND}" -S "${CMAKE_CURRENT_LIST_DIR}/parent" -B "${build}" ${args})
if(FLAT_FROM AND NOT output MATCHES "decNumber sources: ${flat}\n")
  message(FATAL_ERROR "Numvale did not build from ${flat}:\n${output}")
endif()
# The parent gave no build type; Numvale must not have chosen one for it.
file(STRINGS "${build}/CMakeCache.txt" build_type REGEX "^CMAKE_BUILD_TYPE:")
if(NOT build_type MATCHES ":[A-Z]+=$")
  message(FATAL_ERROR "the parent's cache has ${build_type}")
endif()

run("${CMAKE_COMMAND}" --build "${build}")
run("${build}/parent")
if(NOT output STREQUAL "parent: 2.50 + 1.5 = 4.00\n")
  message(FATAL_ERROR "the parent printed '${output}'")
endif()

# The parent installs nothing of its own, and Numvale, not asked to, adds
# nothing.
run("${CMAKE_COMMAND}" --install "${build}" --prefix "${WORK_DIR}/prefix")
file(GLOB_RECURSE installed "${WORK_DIR}/prefix/*")
if(installed)
  message(FATAL_ERROR "the embedded Numvale installed: ${installed}")
endif()
message(STATUS "${output}")
