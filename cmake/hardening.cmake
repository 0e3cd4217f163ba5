# The hardening a distribution builds its packages with, for everything
# built here, decNumber included: a stack protector on every function with
# an array or an address-taken local, fortified C library calls where the
# compiler can see a buffer's size, and on Linux relocations resolved at
# load time and then made read-only; on Windows an image that loads at a
# random address (from the whole 64-bit space on x64) with data that cannot
# run. tests/binary/check_hardening.cmake checks the built library. Today no
# call in the library or decNumber gets a fortified form (the compiler never
# knows the size of the buffer a call writes), so _FORTIFY_SOURCE guards
# only code to come.
option(NUMVALE_HARDENING "Stack protector, _FORTIFY_SOURCE and full RELRO" ON)

if(NUMVALE_HARDENING)
  # The caller's flags (a distribution's, from CFLAGS and CXXFLAGS) and, for
  # _FORTIFY_SOURCE, the compiler itself at -O2 (some distributions'
  # compilers set it) may already choose the stack protector or the
  # fortification, or turn either off: their choice is kept, and this adds
  # only what they leave open.
  set(_caller_flags "${CMAKE_C_FLAGS} ${CMAKE_CXX_FLAGS}")
  foreach(_config IN LISTS CMAKE_BUILD_TYPE CMAKE_CONFIGURATION_TYPES)
    string(TOUPPER "${_config}" _config)
    string(APPEND _caller_flags " ${CMAKE_C_FLAGS_${_config}} ${CMAKE_CXX_FLAGS_${_config}}")
  endforeach()

  if(NOT _caller_flags MATCHES "-f(no-)?stack-protector")
    add_compile_options(-fstack-protector-strong)
    if(WIN32)
      add_link_options(-fstack-protector-strong)
    endif()
  endif()
  if(WIN32)
    # The DLL brings its own guard and failure handler
    # (src/entry/stack_guard.cc), which keep libssp's out of the link:
    # libssp sets its guard through CryptoAPI, loading DLLs inside the
    # DLL's process attach. The entry routine writes the guard, so it and
    # the guard's code run without the protector, and outside link-time
    # optimisation, so that the guard's definition is there when the
    # optimised code's references to it are made.
    set_source_files_properties(src/entry/entry.cc src/entry/stack_guard.cc PROPERTIES
      COMPILE_OPTIONS "-fno-stack-protector;-fno-lto")
  endif()
  # _FORTIFY_SOURCE needs the optimiser's object sizes, so it is only for
  # the optimised configurations; the sanitizers check the same accesses
  # themselves and do not go with it. Level 2 unless chosen already.
  set(_fortify_flags "${_caller_flags}")
  execute_process(COMMAND ${CMAKE_C_COMPILER} -O2 -dM -E -x c -
                  INPUT_FILE /dev/null OUTPUT_VARIABLE _predefined ERROR_QUIET)
  if(_predefined MATCHES "#define _FORTIFY_SOURCE")
    string(APPEND _fortify_flags " -D_FORTIFY_SOURCE")
  endif()
  if(NOT NUMVALE_SANITIZE AND NOT _fortify_flags MATCHES "-[DU] *_FORTIFY_SOURCE")
    add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>")
  endif()
  if(WIN32)
    add_link_options("LINKER:--dynamicbase,--nxcompat")
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
      add_link_options("LINKER:--high-entropy-va")
    endif()
  else()
    add_link_options("LINKER:-z,relro,-z,now")
  endif()
endif()
