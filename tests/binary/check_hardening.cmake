# cmake -DLIBRARY=... -DTOOL=readelf|objdump -DWINDOWS=0|1 [-DPOINTER_SIZE=4|8]
#       -P check_hardening.cmake
#
# Fails unless the built library carries the hardening of
# cmake/hardening.cmake. Linux: a GNU_RELRO segment and BIND_NOW (full
# RELRO), a stack that is not executable, and __stack_chk_fail imported
# from the C library. Windows: DllCharacteristics DYNAMIC_BASE and
# NX_COMPAT (HIGH_ENTROPY_VA too for 8-byte pointers), and code that calls
# __stack_chk_fail (the DLL's own, src/entry/stack_guard.cc).
cmake_policy(VERSION 3.25)
set(faults "")

if(WINDOWS)
  execute_process(COMMAND "${TOOL}" -p "${LIBRARY}" OUTPUT_VARIABLE headers
                  COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "DllCharacteristics[ \t]+([0-9a-fA-F]+)((\n\t\t+[A-Z_]+)*)" _ "${headers}")
  set(characteristics "0x${CMAKE_MATCH_1}")
  string(REGEX MATCHALL "[A-Z_]+" flags "${CMAKE_MATCH_2}")
  set(wanted DYNAMIC_BASE NX_COMPAT)
  if(POINTER_SIZE EQUAL 8)
    list(APPEND wanted HIGH_ENTROPY_VA)
  endif()
  foreach(flag IN LISTS wanted)
    if(NOT flag IN_LIST flags)
      string(APPEND faults "\n  DllCharacteristics ${characteristics} lacks ${flag}")
    endif()
  endforeach()
  execute_process(COMMAND "${TOOL}" -d "${LIBRARY}" OUTPUT_VARIABLE code
                  COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "call +[^\n]*<_*stack_chk_fail>" checks "${code}")
  list(LENGTH checks count)
  if(count EQUAL 0)
    string(APPEND faults "\n  no call of __stack_chk_fail: no stack protector")
  endif()
  message(STATUS "DllCharacteristics ${characteristics}: ${flags}; "
                 "${count} calls of __stack_chk_fail")
else()
  execute_process(COMMAND "${TOOL}" -lW "${LIBRARY}" OUTPUT_VARIABLE segments
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND "${TOOL}" -dW "${LIBRARY}" OUTPUT_VARIABLE dynamic
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND "${TOOL}" --dyn-syms -W "${LIBRARY}" OUTPUT_VARIABLE symbols
                  COMMAND_ERROR_IS_FATAL ANY)
  if(NOT segments MATCHES "\n *GNU_RELRO ")
    string(APPEND faults "\n  no GNU_RELRO segment")
  endif()
  if(NOT dynamic MATCHES "\\(FLAGS\\)[^\n]*BIND_NOW" AND
     NOT dynamic MATCHES "\\(FLAGS_1\\)[^\n]*NOW")
    string(APPEND faults "\n  no BIND_NOW: relocations stay writable (partial RELRO)")
  endif()
  if(NOT segments MATCHES "\n *GNU_STACK [^\n]* RW  ")
    string(APPEND faults "\n  the stack is executable, or GNU_STACK is missing")
  endif()
  # An undefined dynamic symbol: "  12: 0000000000000000 0 FUNC GLOBAL DEFAULT UND name@GLIBC_2.4".
  if(NOT symbols MATCHES " UND __stack_chk_fail(@|\n)")
    string(APPEND faults "\n  __stack_chk_fail not referenced: no stack protector")
  endif()
endif()

if(faults)
  message(FATAL_ERROR "${LIBRARY} is not hardened:${faults}")
endif()
message(STATUS "hardened: ${LIBRARY}")
