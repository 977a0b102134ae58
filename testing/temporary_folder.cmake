# cmake -DFOLDER=<folder> -DRUNS=<folder> -DSTEP=prepare|check -P temporary_folder.cmake
#
# `prepare` empties the tests' temporary folder before a run; `check` removes it when the run left nothing in it,
# and otherwise fails, naming each entry and the first files that it holds, which usually tell its maker. What is
# left stays there to be looked at until the next run prepares the folder.
#
# Two runs of ctest on one build share the folder, so each files its ctest's process id in RUNS for as long as it
# runs: a run empties the folder only when no other run is alive, and only the last run to end checks it, since
# before that another's tests may still be using what lies there.
file(MAKE_DIRECTORY "${RUNS}")
file(LOCK "${RUNS}" DIRECTORY GUARD PROCESS)

# When the process started, which tells a run from a later process that took its id.
function(started pid result)
  execute_process(COMMAND sh -c "cut -d ' ' -f 22 /proc/$0/stat 2> /dev/null" ${pid} OUTPUT_VARIABLE start
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(${result} "${start}" PARENT_SCOPE)
endfunction()

# The ctest that runs this script, which is its parent.
execute_process(COMMAND sh -c "sed -n 's/^PPid:[[:space:]]*//p' /proc/$PPID/status" OUTPUT_VARIABLE run
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT run MATCHES "^[0-9]+$")
  message(FATAL_ERROR "Cannot tell which run of ctest this is")
endif()
started(${run} run_start)

# The other runs still alive; a marker whose run is gone (ctest killed) is dropped.
function(other_runs result)
  file(GLOB markers RELATIVE "${RUNS}" "${RUNS}/[0-9]*")
  set(alive "")
  foreach(marker IN LISTS markers)
    if(marker STREQUAL run)
      continue()
    endif()
    file(READ "${RUNS}/${marker}" recorded)
    started(${marker} start)
    if(start AND start STREQUAL recorded)
      list(APPEND alive ${marker})
    else()
      file(REMOVE "${RUNS}/${marker}")
    endif()
  endforeach()
  set(${result} "${alive}" PARENT_SCOPE)
endfunction()

other_runs(others)
if(STEP STREQUAL "prepare")
  if(NOT others)
    file(REMOVE_RECURSE "${FOLDER}")
  endif()
  file(MAKE_DIRECTORY "${FOLDER}")
  file(WRITE "${RUNS}/${run}" "${run_start}")
  return()
endif()

file(REMOVE "${RUNS}/${run}")
if(others)
  return()
endif()
file(GLOB left LIST_DIRECTORIES true RELATIVE "${FOLDER}" "${FOLDER}/*")
if(NOT left)
  file(REMOVE_RECURSE "${FOLDER}")
  return()
endif()
set(report "")
foreach(entry IN LISTS left)
  file(GLOB_RECURSE inside LIST_DIRECTORIES true RELATIVE "${FOLDER}/${entry}" "${FOLDER}/${entry}/*")
  list(SORT inside)
  list(SUBLIST inside 0 5 shown)
  list(JOIN shown ", " shown)
  string(APPEND report "\n  ${entry}")
  if(shown)
    string(APPEND report ": ${shown}")
  endif()
endforeach()
message(FATAL_ERROR "The tests left this in ${FOLDER}:${report}")
