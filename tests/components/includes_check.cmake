# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later

# cmake -DROOT=<source tree> -DLIBRARY=<folder> -P includes_check.cmake
#
# Fails when a file of the library includes a file of any other folder of the
# source tree: the library must know nothing of the program built on it.
# Every file and every folder are looked up afresh on each run, so a new file
# or a new part of the program is covered without a list to keep up.
# An include is resolved the way the compiler would: a quoted one next to
# the including file first, then from the top of the tree, which is the
# library's include path.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT OR NOT LIBRARY)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -DLIBRARY=<folder> -P includes_check.cmake")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
if(NOT IS_DIRECTORY "${ROOT}/${LIBRARY}")
  message(FATAL_ERROR "no folder ${LIBRARY} in ${ROOT}")
endif()

file(GLOB top_level LIST_DIRECTORIES true RELATIVE "${ROOT}" "${ROOT}/*")
set(program_folders "")
foreach(entry IN LISTS top_level)
  if(IS_DIRECTORY "${ROOT}/${entry}" AND NOT entry STREQUAL LIBRARY AND NOT entry MATCHES "^\\.")
    list(APPEND program_folders "${entry}")
  endif()
endforeach()

file(GLOB_RECURSE library_files LIST_DIRECTORIES false RELATIVE "${ROOT}" "${ROOT}/${LIBRARY}/*")
list(SORT library_files)
set(leaks 0)
foreach(file IN LISTS library_files)
  get_filename_component(file_dir "${ROOT}/${file}" DIRECTORY)
  file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(included "${CMAKE_MATCH_2}")
    set(bases "${ROOT}")
    if(CMAKE_MATCH_1 STREQUAL "\"")
      list(PREPEND bases "${file_dir}")
    endif()
    foreach(base IN LISTS bases)
      get_filename_component(target "${included}" ABSOLUTE BASE_DIR "${base}")
      file(RELATIVE_PATH relative "${ROOT}" "${target}")
      if(relative MATCHES "^\\.\\./" OR relative MATCHES "^${LIBRARY}/")
        continue()
      endif()
      string(REGEX REPLACE "/.*" "" first "${relative}")
      if(EXISTS "${target}" OR first IN_LIST program_folders)
        message("${file} includes \"${included}\", which is ${relative} outside ${LIBRARY}/")
        math(EXPR leaks "${leaks} + 1")
        break()
      endif()
    endforeach()
  endforeach()
endforeach()

list(LENGTH library_files checked)
if(checked EQUAL 0)
  message(FATAL_ERROR "${LIBRARY}/ holds no files to check")
endif()
if(leaks GREATER 0)
  message(FATAL_ERROR "${leaks} include(s) of ${LIBRARY}/ reach into the rest of the tree")
endif()
message(STATUS "${checked} files of ${LIBRARY}/ include nothing of the rest of the tree")
