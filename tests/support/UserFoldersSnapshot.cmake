# Records (MODE=snapshot) or checks (MODE=check) what the studio's folders
# in the real home hold: every file and folder with its size and time of
# change. Test programs work in a sandbox home of their own; anything that
# changed here during the run was written by a test that escaped it.
#   cmake -DMODE=snapshot|check -DSNAPSHOT=<file> -P UserFoldersSnapshot.cmake
if(NOT MODE OR NOT SNAPSHOT)
  message(FATAL_ERROR "MODE and SNAPSHOT are required")
endif()

set(home "$ENV{HOME}")
set(data_home "$ENV{XDG_DATA_HOME}")
if(NOT data_home)
  set(data_home "${home}/.local/share")
endif()
set(cache_home "$ENV{XDG_CACHE_HOME}")
if(NOT cache_home)
  set(cache_home "${home}/.cache")
endif()
set(roots "${home}/Documents/Velmora" "${data_home}/Velmora" "${cache_home}/Velmora")

set(listing "")
foreach(root IN LISTS roots)
  string(APPEND listing "root ${root}\n")
  if(NOT IS_DIRECTORY "${root}")
    continue()
  endif()
  file(GLOB_RECURSE entries LIST_DIRECTORIES true "${root}/*")
  list(SORT entries)
  foreach(entry IN LISTS entries)
    file(TIMESTAMP "${entry}" changed "%Y-%m-%dT%H:%M:%S" UTC)
    if(IS_DIRECTORY "${entry}")
      string(APPEND listing "dir ${entry} ${changed}\n")
    else()
      file(SIZE "${entry}" size)
      string(APPEND listing "file ${entry} ${size} ${changed}\n")
    endif()
  endforeach()
endforeach()

if(MODE STREQUAL "snapshot")
  file(WRITE "${SNAPSHOT}" "${listing}")
  return()
endif()

if(NOT EXISTS "${SNAPSHOT}")
  message(FATAL_ERROR "no snapshot at ${SNAPSHOT}")
endif()
file(READ "${SNAPSHOT}" before)
if(NOT before STREQUAL listing)
  file(WRITE "${SNAPSHOT}.after" "${listing}")
  message(FATAL_ERROR "The test run changed the user's folders:\n"
          "before: ${SNAPSHOT}\nafter:  ${SNAPSHOT}.after\n${listing}")
endif()
