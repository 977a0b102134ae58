# cmake -DFOLDER=<folder> -DSTEP=prepare|check -P temporary_folder.cmake
#
# `prepare` empties the tests' temporary folder before a run; `check` removes it when the run left nothing in it,
# and otherwise fails, naming each entry and the first files that it holds, which usually tell its maker. What is
# left stays there to be looked at until the next run prepares the folder.
if(STEP STREQUAL "prepare")
  file(REMOVE_RECURSE "${FOLDER}")
  file(MAKE_DIRECTORY "${FOLDER}")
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
