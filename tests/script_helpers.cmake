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

# list_loaded_libraries(PROGRAM EMULATOR): sets output to the libraries the
# dynamic loader picks for PROGRAM, as ldd lists them. Under an emulator the
# target's own loader lists them.
function(list_loaded_libraries program emulator)
  if(emulator)
    set(ENV{QEMU_SET_ENV} "LD_TRACE_LOADED_OBJECTS=1")
    run(${emulator} "${program}")
    unset(ENV{QEMU_SET_ENV})
  else()
    run(ldd "${program}")
  endif()
  set(output "${output}" PARENT_SCOPE)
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

# require_links_resolve(ROOT DOC_DIR): stops the script unless every
# relative link of every Markdown page under ROOT/DOC_DIR names a file that
# exists under ROOT (the installed tree or the unpacked package).
function(require_links_resolve root doc_dir)
  file(GLOB_RECURSE pages "${root}/${doc_dir}/*.md")
  if(NOT pages)
    message(FATAL_ERROR "no Markdown page under ${root}/${doc_dir}")
  endif()
  set(broken "")
  set(count 0)
  foreach(page IN LISTS pages)
    file(READ "${page}" content)
    get_filename_component(dir "${page}" DIRECTORY)
    # Brackets would group the elements of a CMake list: none in the matches.
    string(REPLACE "]" ">" content "${content}")
    string(REGEX MATCHALL ">\\([^)\n ]*\\)" links "${content}")
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^>\\(([^)#]*).*$" "\\1" path "${link}")
      if(path STREQUAL "" OR path MATCHES "^[a-z]+:")
        continue()
      endif()
      math(EXPR count "${count} + 1")
      set(target "${dir}/${path}")
      cmake_path(NORMAL_PATH target)
      cmake_path(IS_PREFIX root "${target}" NORMALIZE inside)
      if(NOT inside OR NOT EXISTS "${target}")
        file(RELATIVE_PATH shown "${root}" "${page}")
        list(APPEND broken "${shown}: ${path}")
      endif()
    endforeach()
  endforeach()
  if(broken)
    list(JOIN broken "\n  " broken)
    message(FATAL_ERROR "links that lead nowhere in ${doc_dir}:\n  ${broken}")
  endif()
  message(STATUS "${doc_dir}: the ${count} relative links resolve")
endfunction()
