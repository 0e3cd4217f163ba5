# numvale_debian_docs(DIR PACKAGE): writes DIR/copyright (Debian's
# machine-readable format) and DIR/changelog.gz for the Debian package
# PACKAGE, at configure time. The copyright file takes the project's
# licence from LICENSE and decNumber's copyright line and licence texts from
# the sources built (NUMVALE_DECNUMBER_LICENSE_FILES); the GPL, which
# Debian keeps in /usr/share/common-licenses, is named, not copied.

# A text as a field's continuation lines: each line indented by one
# space, an empty line as " .".
function(_numvale_debian_text out file)
  file(READ "${file}" text)
  string(REGEX REPLACE "[ \t\r]+\n" "\n" text "${text}")
  string(STRIP "${text}" text)
  string(REPLACE "\n" "\n " text " ${text}")
  string(REPLACE "\n \n" "\n .\n" text "${text}")
  string(REPLACE "\n \n" "\n .\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(numvale_debian_docs dir package)
  _numvale_debian_text(mit "${PROJECT_SOURCE_DIR}/LICENSE")
  file(STRINGS "${PROJECT_SOURCE_DIR}/LICENSE" holder REGEX "^Copyright")
  string(REGEX REPLACE "^Copyright (\\([cC]\\) )?" "" holder "${holder}")

  # decNumber's copyright lines, from the head of decNumber.c.
  list(GET NUMVALE_DECNUMBER_SOURCES 0 first)
  foreach(source IN LISTS NUMVALE_DECNUMBER_SOURCES)
    if(source MATCHES "/decNumber\\.c$")
      set(first "${source}")
    endif()
  endforeach()
  file(STRINGS "${first}" dn_lines LIMIT_COUNT 6)
  set(dn_copyright "")
  foreach(line IN LISTS dn_lines)
    string(REGEX REPLACE "^/\\* *" "" line "${line}")
    string(STRIP "${line}" line)
    if(line MATCHES "^Copyright" OR line MATCHES "^Contributed")
      string(REGEX REPLACE "^Copyright (\\([cC]\\) )?" "" line "${line}")
      string(APPEND dn_copyright "\n ${line}")
    endif()
  endforeach()
  string(STRIP "${dn_copyright}" dn_copyright)

  set(dn_license "")
  set(dn_name "decNumber")
  foreach(license IN LISTS NUMVALE_DECNUMBER_LICENSE_FILES)
    get_filename_component(name "${license}" NAME)
    if(name STREQUAL "COPYING3")
      set(dn_name "GPL-3+ with GCC-exception-3.1")
      string(PREPEND dn_license "\n .\n The GNU General Public License, version 3 or later, with the\n"
                                " GCC Runtime Library Exception, version 3.1.")
      string(APPEND dn_license "\n .\n On Debian systems, the complete text of the GNU General Public\n"
                               " License version 3 is in /usr/share/common-licenses/GPL-3.")
    else()
      _numvale_debian_text(text "${license}")
      string(APPEND dn_license "\n .\n ${name}:\n .\n${text}")
    endif()
  endforeach()
  string(REGEX REPLACE "^\n \\.\n" "" dn_license "${dn_license}")

  file(CONFIGURE OUTPUT "${dir}/copyright" CONTENT [[
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Numvale
Comment: The binary contains decNumber; THIRD-PARTY-NOTICES.md in the
 sources explains how the project reads its licence.

Files: *
Copyright: ${holder}
License: Expat
${mit}

Files: decNumber/*
Copyright: ${dn_copyright}
License: ${dn_name}
${dn_license}
]])

  execute_process(COMMAND date -u -R -d "${NUMVALE_RELEASE_DATE}"
                  OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  file(CONFIGURE OUTPUT "${dir}/changelog" CONTENT [[
numvale (${PROJECT_VERSION}) unstable; urgency=medium

  * Release ${PROJECT_VERSION}; CHANGELOG.md in the sources lists the changes.

 -- ${NUMVALE_PACKAGE_MAINTAINER}  ${date}
]])
  # -n: no file name or time in the header, so the bytes depend only on
  # the text.
  execute_process(COMMAND gzip -9 -n -c "${dir}/changelog" OUTPUT_FILE "${dir}/changelog.gz"
                  COMMAND_ERROR_IS_FATAL ANY)
endfunction()
