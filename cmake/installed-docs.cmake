# numvale_install_docs(NAME DESTINATION DIR COMPONENT C [EXCLUDE_FROM_ALL]
#                      FILES...): installs the documentation FILES (paths
# relative to the source folder) into the doc folder DIR (share/doc/NAME),
# at the same relative paths, from a copy written at configure time into
# build/doc/NAME (a change of a page reconfigures). Files other than
# Markdown are copied as they are; in each Markdown page every relative
# link is mended for the installed tree:
#   - a link to one of FILES stays as it is (the layout is the source's);
#   - a link into include/ points at the installed headers, three folders
#     up from the doc folder (PREFIX/share/doc/NAME -> PREFIX/include);
#   - a link to anything else of the source tree (scripts, tests, examples),
#     which is not installed, becomes its text alone.

function(_numvale_mend_links out page content shipped)
  get_filename_component(dir "${page}" DIRECTORY)
  string(REGEX MATCHALL "/" slashes "${page}")
  list(LENGTH slashes depth)
  set(up "../../../")
  while(depth GREATER 0)
    string(APPEND up "../")
    math(EXPR depth "${depth} - 1")
  endwhile()

  set(result "")
  set(rest "${content}")
  while(TRUE)
    string(REGEX MATCH "\\[([^]\n]*)\\]\\(([^)\n ]*)\\)" link "${rest}")
    if(NOT link)
      break()
    endif()
    set(text "${CMAKE_MATCH_1}")
    set(target "${CMAKE_MATCH_2}")
    string(FIND "${rest}" "${link}" at)
    string(SUBSTRING "${rest}" 0 ${at} before)
    string(LENGTH "${link}" length)
    math(EXPR after "${at} + ${length}")
    string(SUBSTRING "${rest}" ${after} -1 rest)
    string(APPEND result "${before}")

    if(target MATCHES "^[a-z]+:" OR target MATCHES "^#")
      string(APPEND result "${link}")
      continue()
    endif()
    string(REGEX MATCH "#.*$" anchor "${target}")
    string(REGEX REPLACE "#.*$" "" path "${target}")
    if(dir)
      set(path "${dir}/${path}")
    endif()
    cmake_path(NORMAL_PATH path)
    if(path IN_LIST shipped)
      string(APPEND result "${link}")
    elseif(path MATCHES "^include/")
      string(APPEND result "[${text}](${up}${path}${anchor})")
    else()
      string(APPEND result "${text}")
    endif()
  endwhile()
  string(APPEND result "${rest}")
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

function(numvale_install_docs name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "EXCLUDE_FROM_ALL" "DESTINATION;COMPONENT" "FILES")
  set(out_dir "${PROJECT_BINARY_DIR}/doc/${name}")
  set(exclude "")
  if(arg_EXCLUDE_FROM_ALL)
    set(exclude EXCLUDE_FROM_ALL)
  endif()
  foreach(page IN LISTS arg_FILES)
    set(source "${PROJECT_SOURCE_DIR}/${page}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
    if(page MATCHES "\\.md$")
      file(READ "${source}" content)
      _numvale_mend_links(content "${page}" "${content}" "${arg_FILES}")
      file(WRITE "${out_dir}/${page}.new" "${content}")
      file(COPY_FILE "${out_dir}/${page}.new" "${out_dir}/${page}" ONLY_IF_DIFFERENT)
      file(REMOVE "${out_dir}/${page}.new")
    else()
      configure_file("${source}" "${out_dir}/${page}" COPYONLY)
    endif()
    get_filename_component(folder "${page}" DIRECTORY)
    install(FILES "${out_dir}/${page}" DESTINATION "${arg_DESTINATION}/${folder}"
            COMPONENT ${arg_COMPONENT} ${exclude})
  endforeach()
endfunction()
