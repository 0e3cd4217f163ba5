# cmake -DLIBRARY=libnumvale.so|Numvale.dll -DTOOL=objdump -DOURS=name|...
#       [-DALLOWED=name|...] -P check_writable.cmake
#
# Fails if the linked library holds writable data of its own: a data symbol
# in a section that the loader maps (ALLOC) without marking it READONLY,
# such as .data, .bss or .data.rel.ro. Every export computes from its
# arguments alone, so the library has no use for a writable global, and one
# would be state shared by every thread of the host.
#
# The symbol table groups symbols by the source file they came from. OURS
# names the library's and decNumber's source files; link-time optimisation
# puts all of them in one group named "<artificial>" (COFF) or "" (ELF),
# and so does the ELF linker for hidden symbols. Groups of other files are
# the toolchain's start-up code (crtstuff.c, the MinGW-w64 runtime), whose
# data the library does not control. ALLOWED names symbols known never to
# be written, which may sit in a writable section anyway.
cmake_policy(VERSION 3.25)
string(REPLACE "|" ";" ours "${OURS}")
list(APPEND ours "<artificial>")
string(REPLACE "|" ";" allowed "${ALLOWED}")

execute_process(COMMAND "${TOOL}" -h "${LIBRARY}" OUTPUT_VARIABLE headers
                COMMAND_ERROR_IS_FATAL ANY)
# objdump -h prints each section on two lines: "index name size ..." and
# then its flags.
string(REGEX MATCHALL "\n *[0-9]+ [^ \n]+ +[0-9a-fA-F]+[^\n]*\n[^\n]*" sections "${headers}")
set(writable "")
foreach(section IN LISTS sections)
  string(REGEX MATCH "^\n *([0-9]+) ([^ \n]+)" _ "${section}")
  # ELF symbols name their section; COFF symbols give its number, from 1.
  math(EXPR number "${CMAKE_MATCH_1} + 1")
  set(name "${CMAKE_MATCH_2}")
  if(section MATCHES "ALLOC" AND NOT section MATCHES "READONLY")
    list(APPEND writable "${name}" "sec${number}")
  endif()
endforeach()

execute_process(COMMAND "${TOOL}" -t "${LIBRARY}" OUTPUT_VARIABLE symbols
                COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE ";" "\\;" symbols "${symbols}")
string(REPLACE "\n" ";" lines "${symbols}")
set(file "?")
set(faults "")
set(seen "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-f]+ (.......) ([^\t ]+)\t([0-9a-f]+) +(.*)$")
    # ELF: "0000d048 l     O .data	00000002              uarrone"
    set(flags "${CMAKE_MATCH_1}")
    set(section "${CMAKE_MATCH_2}")
    set(size "${CMAKE_MATCH_3}")
    set(name "${CMAKE_MATCH_4}")
    if(flags MATCHES "f")
      set(file "${name}")
      continue()
    endif()
    if(NOT flags MATCHES "O" OR size MATCHES "^0+$")
      continue()
    endif()
  elseif(line MATCHES "^\\[ *[0-9]+\\]\\(sec +(-?[0-9]+)\\).*\\(scl +([0-9]+)\\) \\(nx [0-9]+\\) 0x[0-9a-f]+ (.*)$")
    # COFF: "[ 80](sec  2)(fl 0x00)(ty    0)(scl   3) (nx 0) 0x00000008 _uarrone"
    set(section "sec${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_3}")
    if(CMAKE_MATCH_2 EQUAL 103)
      set(file "${name}")
      continue()
    endif()
    if(name MATCHES "^\\.")
      continue()
    endif()
    # C names carry a leading underscore on 32-bit Windows.
    string(REGEX REPLACE "^_" "" name "${name}")
  else()
    continue()
  endif()
  if(NOT (file STREQUAL "" OR file IN_LIST ours) OR NOT section IN_LIST writable)
    continue()
  endif()
  # The compiler's suffixes for local copies (uarrone.lto_priv.0, one for
  # each build of decNumber that has it) name the same C object.
  string(REGEX REPLACE "\\..*$" "" name "${name}")
  if(name IN_LIST allowed)
    list(APPEND seen "${name}")
  else()
    string(APPEND faults "\n  ${name} in ${section} (from '${file}')")
  endif()
endforeach()

# An allowed symbol that is not found means that the symbol table was not
# read as expected, or that the symbol is gone and ALLOWED is stale.
foreach(name IN LISTS allowed)
  if(NOT name IN_LIST seen)
    string(APPEND faults "\n  ${name}: allowed, but not found among the library's writable symbols")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "writable data in ${LIBRARY}:${faults}")
endif()
message(STATUS "${LIBRARY}: no writable data of its own besides ${allowed}")
