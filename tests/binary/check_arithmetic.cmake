# cmake -DLIBRARY=... -DOBJDUMP=... -DPROCESSOR=... -P check_arithmetic.cmake
#
# Fails when the library's code holds a floating-point instruction (on x86,
# whose x87 and SSE units obey a control state that the host owns) or calls
# one of the compiler runtime's integer division routines (a call where the
# library means its own division code: its time is not the library's to
# bound, and on 32-bit x86 it is the slow path this library avoids). Moves,
# shuffles and logic on SSE registers (memcpy's) are no arithmetic and may
# stay.
cmake_policy(VERSION 3.25)
execute_process(COMMAND "${OBJDUMP}" -d --no-show-raw-insn "${LIBRARY}"
                OUTPUT_VARIABLE code COMMAND_ERROR_IS_FATAL ANY)
set(faults "")

string(REGEX MATCHALL "<_*(u?div|u?mod|udivmod)[dt]i[34][@>]" helpers "${code}")
list(REMOVE_DUPLICATES helpers)
foreach(helper IN LISTS helpers)
  string(REGEX REPLACE "[<@>]" "" helper "${helper}")
  string(APPEND faults "\n  calls the runtime's division routine ${helper}")
endforeach()

if(PROCESSOR MATCHES "^(i[3-6]86|x86_64|AMD64)$")
  # A line of code: "  401000:\tmnemonic operands".
  string(REGEX MATCHALL "\n *[0-9a-f]+:\t[a-z0-9.]+" lines "${code}")
  set(found "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ".*\t" "" mnemonic "${line}")
    # x87 (every mnemonic that starts with f); SSE arithmetic, comparison,
    # conversion and rounding on floats; the control register.
    if(mnemonic MATCHES "^f" OR
       mnemonic MATCHES "^v?(add|sub|mul|div|sqrt|max|min|cmp[a-z]*|u?comi|round|rcp|rsqrt|hadd|hsub|dp|fm[a-z0-9]*)(ss|sd|ps|pd)$" OR
       mnemonic MATCHES "^v?cvt" OR mnemonic MATCHES "^v?(ld|st)mxcsr$")
      list(APPEND found ${mnemonic})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES found)
  foreach(mnemonic IN LISTS found)
    string(REGEX MATCH "[^\n]*\t${mnemonic}( [^\n]*)?" where "${code}")
    string(APPEND faults "\n  floating-point instruction ${mnemonic}:${where}")
  endforeach()
endif()

if(faults)
  message(FATAL_ERROR "${LIBRARY}:${faults}")
endif()
message(STATUS "${LIBRARY}: no floating-point instruction, no division routine")
