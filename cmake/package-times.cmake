# Run by CPack between staging the files and packing them: every staged
# file, folder and link takes the release time, SOURCE_DATE_EPOCH (set by
# cmake/package-config.cmake), so that the archives' times do not depend on
# when the build ran.
execute_process(COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -exec
                        touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
                COMMAND_ERROR_IS_FATAL ANY)
