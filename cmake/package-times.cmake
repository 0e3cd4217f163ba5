# Run by CPack between staging the files and packing them: every staged
# file, folder and link takes the release time (CPACK_NUMVALE_EPOCH, the
# date of the version's entry in CHANGELOG.md, or SOURCE_DATE_EPOCH when
# set), so that the archives' times do not depend on when the build ran.
set(epoch "${CPACK_NUMVALE_EPOCH}")
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
endif()
execute_process(COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -exec touch -h -d "@${epoch}" {} +
                COMMAND_ERROR_IS_FATAL ANY)
