# A cross build runs its target's programs only in the tests, through
# CMAKE_CROSSCOMPILING_EMULATOR (the toolchain file sets it when it finds
# Wine or qemu-user). Without one, the library and the test programs still
# build, and cmake/no-emulator.sh takes the emulator's place: each test that runs a
# program of the target prints why it cannot and is reported as skipped,
# while the tests that only inspect files run as usual.
set(NUMVALE_NO_EMULATOR OFF)
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(NUMVALE_NO_EMULATOR ON)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/no-emulator.sh")
  if(NUMVALE_BUILD_TESTS)
    message(STATUS "no emulator for the target (Wine for Numvale.dll: Debian's wine, wine32:i386 "
                   "and wine64; qemu-user for the other Linux hosts; scripts/install-deps test "
                   "installs them): the tests that run its programs will be skipped")
  endif()
endif()

# Called at the end of each folder that adds tests: marks them skipped when
# their output is the stand-in's.
function(numvale_skip_tests_without_emulator)
  if(NUMVALE_NO_EMULATOR)
    get_property(_tests DIRECTORY PROPERTY TESTS)
    if(_tests)
      set_tests_properties(${_tests} PROPERTIES
        SKIP_REGULAR_EXPRESSION "skipped: no emulator for this target")
    endif()
  endif()
endfunction()
