# cmake -DLIBRARY=... -DDEF=... -DTOOL=nm|objdump -DWINDOWS=0|1
#       [-DPOINTER_SIZE=4|8] -P check_exports.cmake
#
# Fails unless the library exports exactly the names listed in the .def
# file; for the Windows DLL also unless it is the image the target's width
# calls for (PE32 i386 for 4-byte pointers, PE32+ x86-64 for 8) and imports
# nothing but system DLLs (no MinGW runtime DLL), and not advapi32.
cmake_policy(VERSION 3.25)
file(STRINGS "${DEF}" expected REGEX "^    [A-Za-z0-9]+$")
list(TRANSFORM expected STRIP)
list(SORT expected)

if(WINDOWS)
  execute_process(COMMAND "${TOOL}" -p "${LIBRARY}" OUTPUT_VARIABLE dump
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND "${TOOL}" -f "${LIBRARY}" OUTPUT_VARIABLE header
                  COMMAND_ERROR_IS_FATAL ANY)
  if(POINTER_SIZE EQUAL 8)
    set(format pei-x86-64)
  else()
    set(format pei-i386)
  endif()
  if(NOT header MATCHES "file format ${format}\n")
    message(FATAL_ERROR "not a ${format} image:\n${header}")
  endif()
  string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(([^\n]*\\[ *[0-9]+\\][^\n]*\n)*)" _ "${dump}")
  string(REGEX MATCHALL "\\] [A-Za-z0-9_@]+" found "${CMAKE_MATCH_1}")
  list(TRANSFORM found REPLACE "\\] " "")
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
  list(TRANSFORM imports REPLACE "^DLL Name: " "")
  # Not advapi32.dll: its CryptoAPI is what GCC's own stack protector guard
  # would be filled from, loading DLLs inside the DLL's process attach.
  set(system_dlls kernel32.dll msvcrt.dll ntdll.dll user32.dll)
  foreach(dll IN LISTS imports)
    string(TOLOWER "${dll}" lower)
    if(NOT lower IN_LIST system_dlls)
      message(FATAL_ERROR "imports a non-system DLL: ${dll} (all imports: ${imports})")
    endif()
  endforeach()
  message(STATUS "imports: ${imports}")
else()
  execute_process(COMMAND "${TOOL}" -D --defined-only --format=posix "${LIBRARY}"
                  OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "(^|\n)[^ \n]+ [A-Za-z]" found "${dump}")
  list(TRANSFORM found REPLACE "\n" "")
  list(TRANSFORM found REPLACE " [A-Za-z]$" "")
endif()

list(SORT found)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "export table differs\n  expected: ${expected}\n  found:    ${found}")
endif()
list(LENGTH found n)
message(STATUS "${n} exports, as listed")
