# SOURCE_DATE_EPOCH, as Debian's reproducible builds have it: the time the
# files that ship record.  Where the environment gives none, the time of the
# commit checked out, so that two builds of one commit give the same bytes;
# with no git to ask, none (the files keep the times they have).  Included
# at build time, by CPack and by the zip's script, with CASCADIX_SOURCE_DIR
# set.
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  return()
endif()
find_program(CASCADIX_GIT git)
if(CASCADIX_GIT)
  execute_process(COMMAND ${CASCADIX_GIT} log -1 --format=%ct
                  WORKING_DIRECTORY ${CASCADIX_SOURCE_DIR}
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed AND epoch MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
  endif()
endif()
