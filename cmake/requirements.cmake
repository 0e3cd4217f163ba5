# What the build needs from the system, found where a component asks for
# it; a missing tool fails the configure with the Debian package that brings
# it and the scripts/install-deps tier that installs that package.
#
#   numvale_require_program(VARIABLE NAMES name... PACKAGE package
#                           FOR what [TIER tier] [PATHS folder...])
#
# sets VARIABLE (a cache variable, so a path given on the command line
# wins) or stops: "WHAT: NAME not found; install Debian's PACKAGE
# (scripts/install-deps TIER installs it)". TIER is test unless given.

function(numvale_missing_message out what name package tier)
  string(CONCAT _message "${what}: ${name} not found; install Debian's ${package} "
                "(scripts/install-deps ${tier} installs it)")
  set(${out} "${_message}" PARENT_SCOPE)
endfunction()

function(numvale_require_program variable)
  cmake_parse_arguments(PARSE_ARGV 1 _arg "" "PACKAGE;FOR;TIER" "NAMES;PATHS")
  if(NOT _arg_TIER)
    set(_arg_TIER test)
  endif()
  find_program(${variable} NAMES ${_arg_NAMES} PATHS ${_arg_PATHS})
  if(NOT ${variable})
    list(GET _arg_NAMES 0 _name)
    numvale_missing_message(_message "${_arg_FOR}" ${_name} ${_arg_PACKAGE} ${_arg_TIER})
    message(FATAL_ERROR "${_message}")
  endif()
endfunction()

# numvale_require_python(FOR what): Python 3's interpreter, Python3_EXECUTABLE.
macro(numvale_require_python what)
  find_package(Python3 QUIET COMPONENTS Interpreter)
  if(NOT Python3_FOUND)
    numvale_missing_message(_message "${what}" python3 python3 test)
    message(FATAL_ERROR "${_message}")
  endif()
endmacro()
