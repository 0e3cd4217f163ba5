# cmake -DOBJECTS=a.o|b.o|... -DTOOL=objdump [-DALLOWED=name|...]
#       -P check_writable.cmake
#
# Fails if any of the object files holds writable data: a non-empty section
# that the loader maps (ALLOC) without marking it READONLY, such as .data,
# .bss, .data.rel or a constructor table. Every export computes from its
# arguments alone, so the library has no use for a writable global, and one
# would be state shared by every thread of the host. Prints the symbols of
# each offending section. ALLOWED names symbols known never to be written,
# which may sit in a writable section anyway.
cmake_policy(VERSION 3.25)
string(REPLACE "|" ";" objects "${OBJECTS}")
string(REPLACE "|" ";" allowed "${ALLOWED}")
list(LENGTH objects count)
if(count EQUAL 0)
  message(FATAL_ERROR "no object files given")
endif()

set(faults "")
foreach(object IN LISTS objects)
  execute_process(COMMAND "${TOOL}" -h "${object}" OUTPUT_VARIABLE headers
                  COMMAND_ERROR_IS_FATAL ANY)
  # objdump -h prints each section on two lines: "index name size ..." and
  # then its flags.
  string(REGEX MATCHALL "\n *[0-9]+ [^ \n]+ +[0-9a-fA-F]+[^\n]*\n[^\n]*"
         sections "${headers}")
  foreach(section IN LISTS sections)
    string(REGEX MATCH "^\n *[0-9]+ ([^ \n]+) +([0-9a-fA-F]+)" _ "${section}")
    set(name "${CMAKE_MATCH_1}")
    set(size "${CMAKE_MATCH_2}")
    if(size MATCHES "^0+$" OR NOT section MATCHES "ALLOC" OR
       section MATCHES "READONLY")
      continue()
    endif()
    execute_process(COMMAND "${TOOL}" -t -j "${name}" "${object}"
                    OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
    # One symbol a line, its name last: "0000 l O .data 0002 name" (ELF)
    # or "[ 17](sec 2)...(nx 0) 0x00000000 _name" (COFF).
    string(REGEX MATCHALL "\n(\\[|[0-9a-fA-F]+ )[^\n]+" names "${symbols}")
    list(TRANSFORM names REPLACE "^.*[ \t]" "")
    list(FILTER names EXCLUDE REGEX "^\\.")
    # COFF decorates C names with a leading underscore.
    list(TRANSFORM names REPLACE "^_" "" OUTPUT_VARIABLE plain)
    list(REMOVE_ITEM plain ${allowed})
    if(NOT plain)
      continue()
    endif()
    string(APPEND faults "\n  ${object}: ${name}, 0x${size} bytes: ${names}")
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "writable data in the library's objects:${faults}")
endif()
message(STATUS "${count} object files, no writable data")
