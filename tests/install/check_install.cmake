# cmake -DBUILD_DIR=... -DWORK_DIR=... -DCONSUMER_DIR=... -DSOURCE_DIR=...
#       -DVERSION=1.2.3 -DCONFIG=Release -DGENERATOR=... -DC_COMPILER=... -DCXX_COMPILER=...
#       -DPKG_CONFIG=... -DBINDIR=bin -DLIBDIR=lib -DINCLUDEDIR=include
#       [-DTOOLCHAIN_FILE=... -DEMULATOR=... -DWINDOWS=1
#        -DMSVC_TRIPLE=... -DMSVC_CONSUMER_DIR=... -DMSVC_CONSUMER_SOURCE=...
#        -DKERNEL32_LIBRARY=...] [-DSQLITE_MODULE=1]
#       -P check_install.cmake
#
# Installs the build into a scratch prefix, moves the prefix elsewhere (the
# installed files must not name the place they were installed to), checks
# that exactly the library's files are there, then builds the consumer
# program against the moved prefix through find_package(Numvale), in C and
# through the C++ wrapper, and in C with the flags of pkg-config, and runs all
# three. Each must print the header's version and 2.50 + 1.5 = 4.00, computed
# by the installed library. On Windows a Microsoft-toolchain host project
# (clang-cl, lld-link) is built on the same prefix too and run.
cmake_policy(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/../script_helpers.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
set(staged "${WORK_DIR}/staged")
set(prefix "${WORK_DIR}/prefix")
run("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --config "${CONFIG}" --prefix "${staged}")
file(RENAME "${staged}" "${prefix}")

# The installed files: the headers of include/, the library, the package,
# the documentation.
string(REGEX MATCH "^[0-9]+" major "${VERSION}")
string(TOLOWER "${CONFIG}" config)
file(GLOB_RECURSE headers RELATIVE "${SOURCE_DIR}/include" "${SOURCE_DIR}/include/*.h"
     "${SOURCE_DIR}/include/*.hpp")
list(TRANSFORM headers PREPEND "${INCLUDEDIR}/")
set(package "${LIBDIR}/cmake/Numvale")
set(expected ${headers}
    ${package}/NumvaleConfig.cmake ${package}/NumvaleConfigVersion.cmake
    ${package}/NumvaleTargets.cmake ${package}/NumvaleTargets-${config}.cmake
    ${LIBDIR}/pkgconfig/numvale.pc)
# The licences, notices and documentation.
set(doc share/doc/numvale)
file(GLOB_RECURSE docs RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/docs/*")
list(TRANSFORM docs PREPEND "${doc}/")
list(APPEND expected ${docs} ${doc}/LICENSE ${doc}/THIRD-PARTY-NOTICES.md ${doc}/CHANGELOG.md
     ${doc}/README.md ${doc}/CONTRIBUTING.md ${doc}/decNumber/COPYING3
     ${doc}/decNumber/COPYING.RUNTIME)
if(WINDOWS)
  # Debian's copyright files of the MinGW-w64 runtime and of libgcc.
  file(GLOB runtime_notices RELATIVE "${prefix}" "${prefix}/${doc}/runtime/*")
  list(FILTER runtime_notices INCLUDE REGEX
       "/(mingw-w64-(i686|x86-64)-dev|gcc-mingw-w64-base)\\.copyright$")
  list(LENGTH runtime_notices count)
  if(NOT count EQUAL 2)
    message(FATAL_ERROR "expected two runtime notices in ${doc}/runtime, found: ${runtime_notices}")
  endif()
  list(APPEND expected ${runtime_notices})
  list(APPEND expected ${BINDIR}/Numvale.dll ${LIBDIR}/libNumvale.dll.a ${LIBDIR}/Numvale.lib
       ${LIBDIR}/Numvale.def)
else()
  set(links ${LIBDIR}/libnumvale.so ${LIBDIR}/libnumvale.so.${major})
  list(APPEND expected ${links} ${LIBDIR}/libnumvale.so.${VERSION})
  foreach(link IN LISTS links)
    if(NOT IS_SYMLINK "${prefix}/${link}")
      message(FATAL_ERROR "${link} is not a symbolic link to the versioned library")
    endif()
  endforeach()
endif()
if(SQLITE_MODULE)
  list(APPEND expected ${LIBDIR}/numvale/numvale_sqlite.so)
endif()
file(GLOB_RECURSE installed RELATIVE "${prefix}" LIST_DIRECTORIES false "${prefix}/*")
require_same_files("installed files differ" "${installed}" "${expected}")
require_links_resolve("${prefix}" "${doc}")

# Package files that named the build, the sources or the staging prefix
# would break once the tree moves or the build is gone.
file(GLOB_RECURSE package_files "${prefix}/${package}/*" "${prefix}/${LIBDIR}/pkgconfig/*")
foreach(file IN LISTS package_files)
  file(READ "${file}" text)
  foreach(place IN ITEMS "${staged}" "${BUILD_DIR}" "${SOURCE_DIR}")
    string(FIND "${text}" "${place}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${file} names ${place}")
    endif()
  endforeach()
endforeach()

# The consumer through find_package(Numvale).
set(consumer_build "${WORK_DIR}/consumer")
set(configure_args -G "${GENERATOR}" -DCMAKE_BUILD_TYPE=${CONFIG}
    -DCMAKE_PREFIX_PATH=${prefix} -DNUMVALE_EXPECTED_VERSION=${VERSION})
if(TOOLCHAIN_FILE)
  list(APPEND configure_args -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE})
else()
  list(APPEND configure_args -DCMAKE_C_COMPILER=${C_COMPILER}
       -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
endif()
run("${CMAKE_COMMAND}" -S "${CONSUMER_DIR}" -B "${consumer_build}" ${configure_args})
run("${CMAKE_COMMAND}" --build "${consumer_build}" --config "${CONFIG}")

# The consumer with the flags of pkg-config, as a Makefile would take them.
set(ENV{PKG_CONFIG_LIBDIR} "${prefix}/${LIBDIR}/pkgconfig")
unset(ENV{PKG_CONFIG_PATH})
run("${PKG_CONFIG}" --cflags --libs numvale)
separate_arguments(pc_flags UNIX_COMMAND "${output}")
run("${PKG_CONFIG}" --modversion numvale)
string(STRIP "${output}" pc_version)
if(NOT pc_version STREQUAL VERSION)
  message(FATAL_ERROR "numvale.pc says version ${pc_version}, expected ${VERSION}")
endif()
set(pc_program "${WORK_DIR}/consumer-pkg-config")
if(WINDOWS)
  string(APPEND pc_program ".exe")
else()
  run("${PKG_CONFIG}" --variable=libdir numvale)
  string(STRIP "${output}" libdir)
  list(APPEND pc_flags "-Wl,-rpath,${libdir}")
endif()
run("${C_COMPILER}" "${CONSUMER_DIR}/consumer.c" ${pc_flags} -o "${pc_program}")

set(expected_output "Numvale ${VERSION}: 2.50 + 1.5 = 4.00\n")
foreach(program IN ITEMS "${consumer_build}/consumer" "${consumer_build}/consumer_cxx"
                        "${pc_program}")
  if(WINDOWS)
    # Wine finds the DLL in the installed bin folder, on WINEPATH; the
    # build's own copy is on no path the loader searches.
    string(REPLACE "/" "\\" windows_bin "Z:${prefix}/${BINDIR}")
    set(ENV{WINEPATH} "${windows_bin}")
    if(NOT program MATCHES "\\.exe$")
      string(APPEND program ".exe")
    endif()
    run("${EMULATOR}" "${program}")
    string(REPLACE "\r\n" "\n" output "${output}")
  else()
    # The loader must pick the installed library, not the build's.
    list_loaded_libraries("${program}" "${EMULATOR}")
    string(REGEX MATCH "libnumvale\\.so\\.${major} => ([^ ]+)" _ "${output}")
    set(loaded "${CMAKE_MATCH_1}")
    if(loaded)
      file(REAL_PATH "${loaded}" loaded)
    endif()
    file(REAL_PATH "${prefix}/${LIBDIR}/libnumvale.so.${major}" installed_library)
    if(NOT loaded STREQUAL installed_library)
      message(FATAL_ERROR "${program} loads libnumvale from '${loaded}', "
                          "not from ${prefix}:\n${output}")
    endif()
    run(${EMULATOR} "${program}")
  endif()
  if(NOT output STREQUAL expected_output)
    message(FATAL_ERROR "${program} printed '${output}', expected '${expected_output}'")
  endif()
  message(STATUS "${program}: ${output}")
endforeach()

# The Microsoft-toolchain host: find_package(Numvale) gives it Numvale.lib.
if(WINDOWS AND MSVC_TRIPLE)
  set(msvc_build "${WORK_DIR}/msvc_consumer")
  run("${CMAKE_COMMAND}" -S "${MSVC_CONSUMER_DIR}" -B "${msvc_build}" -G "${GENERATOR}"
      -DCMAKE_TOOLCHAIN_FILE=${MSVC_CONSUMER_DIR}/toolchain.cmake
      -DNUMVALE_MSVC_TRIPLE=${MSVC_TRIPLE} -DCMAKE_BUILD_TYPE=${CONFIG}
      -DCMAKE_PREFIX_PATH=${prefix} -DNUMVALE_CONSUMER_SOURCE=${MSVC_CONSUMER_SOURCE}
      -DNUMVALE_KERNEL32_LIBRARY=${KERNEL32_LIBRARY})
  run("${CMAKE_COMMAND}" --build "${msvc_build}" --config "${CONFIG}")
  # WINEPATH still names the installed bin folder.
  run("${EMULATOR}" "${msvc_build}/msvc_consumer.exe")
  if(NOT output MATCHES "^all checks passed")
    message(FATAL_ERROR "the Microsoft-toolchain consumer printed '${output}'")
  endif()
  message(STATUS "${msvc_build}/msvc_consumer.exe: ${output}")
endif()
