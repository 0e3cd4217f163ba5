# cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DVERSION=1.2.3
#       -DSOVERSION=1 -DLIBDIR=lib/x86_64-linux-gnu -DCPACK=... -DLINTIAN=...
#       -DDPKG_DEB=... -DPKG_CONFIG=... -DGENERATOR=... -DC_COMPILER=...
#       -DCXX_COMPILER=... -DCONSUMER_DIR=... [-DSQLITE_PACKAGE=ON
#       -DSQLITE_SHELL=...] [-DARCH=arm64 -DTOOLCHAIN_FILE=... -DEMULATOR=...
#       -DCROSS=1] -P check_debs.cmake
#
# Makes the Debian packages of the build with CPack and checks them as a
# distribution would: lintian reports no error; the control files declare
# the dependency of -dev on the library, the shlibs and the ldconfig
# trigger; each package holds exactly its files, with the library stripped,
# and the links of -dev's documentation resolve in the unpacked packages.
# Then unpacks both into a scratch root and builds the consumer program
# against that root through find_package and through pkg-config, and runs
# it on the unpacked library; the SQLite extension's package, when made,
# loaded by the sqlite3 shell from the unpacked root.
cmake_policy(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/../script_helpers.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
run("${CPACK}" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK_DIR}/packages")
if(ARCH)
  set(arch "${ARCH}")
else()
  run(dpkg --print-architecture)
  string(STRIP "${output}" arch)
endif()
set(runtime libnumvale${SOVERSION})
set(development libnumvale-dev)
set(runtime_deb "${WORK_DIR}/packages/${runtime}_${VERSION}_${arch}.deb")
set(development_deb "${WORK_DIR}/packages/${development}_${VERSION}_${arch}.deb")
file(GLOB debs "${WORK_DIR}/packages/*.deb")
list(SORT debs)
set(expected_debs "${development_deb}" "${runtime_deb}")
set(sqlite libnumvale-sqlite)
set(sqlite_deb "${WORK_DIR}/packages/${sqlite}_${VERSION}_${arch}.deb")
if(SQLITE_PACKAGE)
  list(INSERT expected_debs 1 "${sqlite_deb}")
endif()
if(NOT debs STREQUAL expected_debs)
  message(FATAL_ERROR "packages made: ${debs}\nexpected: ${expected_debs}")
endif()

# lintian exits with a non-zero status on any error; its warnings are
# printed for the log (docs/releasing.md lists those that remain).
run("${LINTIAN}" --fail-on error --tag-display-limit 0 ${debs})
message(STATUS "lintian:\n${output}")

# The control files.
run("${DPKG_DEB}" --field "${development_deb}" Depends)
if(NOT output MATCHES "(^|, )${runtime} \\(= ${VERSION}\\)")
  message(FATAL_ERROR "${development} does not depend on ${runtime} (= ${VERSION}): ${output}")
endif()
if(SQLITE_PACKAGE)
  run("${DPKG_DEB}" --field "${sqlite_deb}" Depends)
  if(NOT output MATCHES "(^|, )${runtime} \\(= ${VERSION}\\)")
    message(FATAL_ERROR "${sqlite} does not depend on ${runtime} (= ${VERSION}): ${output}")
  endif()
endif()
run("${DPKG_DEB}" --info "${runtime_deb}" shlibs)
if(NOT output MATCHES "^libnumvale ${SOVERSION} ${runtime} \\(>= ${VERSION}\\)")
  message(FATAL_ERROR "${runtime}'s shlibs: '${output}'")
endif()
run("${DPKG_DEB}" --info "${runtime_deb}" triggers)
if(NOT output MATCHES "activate-noawait ldconfig")
  message(FATAL_ERROR "${runtime} does not activate the ldconfig trigger: '${output}'")
endif()

# Each package's files.
set(lib usr/${LIBDIR})
file(GLOB headers RELATIVE "${SOURCE_DIR}/include" "${SOURCE_DIR}/include/*.h"
     "${SOURCE_DIR}/include/*.hpp")
list(TRANSFORM headers PREPEND "usr/include/")
set(expected_${runtime}
    ${lib}/libnumvale.so.${VERSION} ${lib}/libnumvale.so.${SOVERSION}
    usr/share/doc/${runtime}/copyright usr/share/doc/${runtime}/changelog.gz)
set(expected_${development} ${headers} ${lib}/libnumvale.so
    ${lib}/cmake/Numvale/NumvaleConfig.cmake ${lib}/cmake/Numvale/NumvaleConfigVersion.cmake
    ${lib}/cmake/Numvale/NumvaleTargets.cmake ${lib}/cmake/Numvale/NumvaleTargets-release.cmake
    ${lib}/pkgconfig/numvale.pc
    usr/share/doc/${development}/copyright usr/share/doc/${development}/changelog.gz)
# -dev also carries the documentation the header points to.
file(GLOB_RECURSE pages RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/docs/*")
list(APPEND pages README.md CHANGELOG.md CONTRIBUTING.md THIRD-PARTY-NOTICES.md)
list(TRANSFORM pages PREPEND "usr/share/doc/${development}/")
list(APPEND expected_${development} ${pages})
set(expected_${sqlite} ${lib}/numvale/numvale_sqlite.so
    usr/share/doc/${sqlite}/copyright usr/share/doc/${sqlite}/changelog.gz)
set(packages ${runtime} ${development})
if(SQLITE_PACKAGE)
  list(APPEND packages ${sqlite})
endif()
set(root "${WORK_DIR}/root")
foreach(package IN LISTS packages)
  set(alone "${WORK_DIR}/${package}")
  run("${DPKG_DEB}" -x "${WORK_DIR}/packages/${package}_${VERSION}_${arch}.deb" "${alone}")
  run("${DPKG_DEB}" -x "${WORK_DIR}/packages/${package}_${VERSION}_${arch}.deb" "${root}")
  file(GLOB_RECURSE files RELATIVE "${alone}" LIST_DIRECTORIES false "${alone}/*")
  require_same_files("${package} differs from its expected contents" "${files}"
                     "${expected_${package}}")
  message(STATUS "${package}: ${files}")
endforeach()
require_links_resolve("${root}" usr/share/doc/${development})
foreach(link IN ITEMS libnumvale.so libnumvale.so.${SOVERSION})
  if(NOT IS_SYMLINK "${root}/${lib}/${link}")
    message(FATAL_ERROR "${lib}/${link} is not a symbolic link")
  endif()
endforeach()
run(readelf -S --wide "${root}/${lib}/libnumvale.so.${VERSION}")
if(output MATCHES "\\.symtab|\\.debug_")
  message(FATAL_ERROR "${lib}/libnumvale.so.${VERSION} is not stripped:\n${output}")
endif()

# The consumer against the unpacked root, as find_package finds it.
set(expected_output "Numvale ${VERSION}: 2.50 + 1.5 = 4.00\n")
set(ENV{LD_LIBRARY_PATH} "${root}/${lib}")
set(consumer "${WORK_DIR}/consumer")
run("${CMAKE_COMMAND}" -S "${CONSUMER_DIR}" -B "${consumer}" -G "${GENERATOR}"
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=${root}/usr
    -DNUMVALE_EXPECTED_VERSION=${VERSION} -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}
    -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
run("${CMAKE_COMMAND}" --build "${consumer}")

# And with the flags of the unpacked pkg-config file.
set(ENV{PKG_CONFIG_LIBDIR} "${root}/${lib}/pkgconfig")
unset(ENV{PKG_CONFIG_PATH})
run("${PKG_CONFIG}" --cflags --libs numvale)
separate_arguments(pc_flags UNIX_COMMAND "${output}")
run("${C_COMPILER}" "${CONSUMER_DIR}/consumer.c" ${pc_flags} -o "${WORK_DIR}/consumer-pkg-config")

if(CROSS AND NOT EMULATOR)
  message(STATUS "consumers built against the unpacked packages; not run, "
                 "the toolchain names no emulator for them")
  return()
endif()
file(REAL_PATH "${root}/${lib}/libnumvale.so.${SOVERSION}" unpacked)
foreach(program IN ITEMS "${consumer}/consumer" "${consumer}/consumer_cxx"
                        "${WORK_DIR}/consumer-pkg-config")
  list_loaded_libraries("${program}" "${EMULATOR}")
  string(REGEX MATCH "libnumvale\\.so\\.${SOVERSION} => ([^ ]+)" _ "${output}")
  if(CMAKE_MATCH_1)
    file(REAL_PATH "${CMAKE_MATCH_1}" loaded)
  endif()
  if(NOT loaded STREQUAL unpacked)
    message(FATAL_ERROR "${program} does not load the unpacked library:\n${output}")
  endif()
  run(${EMULATOR} "${program}")
  if(NOT output STREQUAL expected_output)
    message(FATAL_ERROR "${program} printed '${output}', expected '${expected_output}'")
  endif()
endforeach()
message(STATUS "consumers built against the unpacked packages print: ${expected_output}")

if(SQLITE_PACKAGE AND SQLITE_SHELL)
  run("${SQLITE_SHELL}" -batch -cmd ".load ${root}/${lib}/numvale/numvale_sqlite" :memory:
      "SELECT dec_add('2.50', '1.5'), i128_add(9223372036854775807, 1);")
  if(NOT output STREQUAL "4.00|9223372036854775808\n")
    message(FATAL_ERROR "the unpacked numvale_sqlite printed '${output}'")
  endif()
  message(STATUS "the sqlite3 shell loads the unpacked numvale_sqlite: ${output}")
endif()
