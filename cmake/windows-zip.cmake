# Writes the Windows zip, the same bytes from the same commit: the program,
# the README for Windows users and the licence as LICENSE.txt with CRLF
# line ends (which Notepad opens on a double-click), in that order, each
# with the modification time SOURCE_DATE_EPOCH gives (the commit's time
# unless the environment gives one), recorded in UTC, with modes of their
# own and without the owner's uid and gid (zip -X).  Run at build time with
# cmake -P, given ZIP, EXE, README, LICENSE, STAGE, OUTPUT and
# CASCADIX_SOURCE_DIR.
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
file(COPY_FILE ${EXE} ${STAGE}/cascadix.exe)
file(COPY_FILE ${README} ${STAGE}/README-windows.txt)
file(READ ${LICENSE} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${STAGE}/LICENSE.txt "${text}")
include(${CMAKE_CURRENT_LIST_DIR}/source-date-epoch.cmake)
set(members cascadix.exe README-windows.txt LICENSE.txt)
# The modes zip records are set, not left to the umask.
file(CHMOD ${STAGE}/cascadix.exe PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(CHMOD ${STAGE}/README-windows.txt ${STAGE}/LICENSE.txt PERMISSIONS OWNER_READ OWNER_WRITE
     GROUP_READ WORLD_READ)

if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  foreach(member IN LISTS members)
    execute_process(COMMAND touch -d @$ENV{SOURCE_DATE_EPOCH} ${STAGE}/${member}
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP} -q -X ${OUTPUT} ${members}
                WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
