# Helpers of the -P scripts that drive builds, installs and packages in the
# tests.
#
# run(COMMAND...): runs a command, stops the script with its output when it
# fails, and leaves what it printed in ${output}.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status
                  OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${status}): ${command}\n${out}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

# require_same_files(WHAT FOUND EXPECTED): stops the script, naming what is
# missing and what is extra, unless the two lists of relative paths hold the
# same files.
function(require_same_files what found expected)
  list(SORT found)
  list(SORT expected)
  if(NOT found STREQUAL expected)
    set(missing ${expected})
    list(REMOVE_ITEM missing ${found})
    set(extra ${found})
    list(REMOVE_ITEM extra ${expected})
    message(FATAL_ERROR "${what}\n  missing: ${missing}\n  extra: ${extra}")
  endif()
endfunction()
