# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later

# cmake -DROOT=<source tree> -DLIBRARY=<folder> -P layers_check.cmake
#
# Fails when the parts of the library include each other in a circle, or
# when one of its classes lets another in with a friend declaration. A part
# is a header and its source file (Forms.h and Forms.cpp, or in a folder of
# the library linux/Session.h and linux/Session.cpp), or a source file
# alone; part A uses part B when either file of A includes B's header, named
# from the top of the tree or next to the including file, as the compiler
# finds it. With no circle every part can be read and tested with only the
# parts under it. Every folder of the library is looked through afresh on
# each run, so a new one is covered without a list to keep up.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT OR NOT LIBRARY)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -DLIBRARY=<folder> -P layers_check.cmake")
endif()

get_filename_component(ROOT "${ROOT}" ABSOLUTE)
set(library_dir "${ROOT}/${LIBRARY}")
file(GLOB_RECURSE files RELATIVE "${library_dir}" "${library_dir}/*.h" "${library_dir}/*.cpp")
list(SORT files)
if(NOT files)
  message(FATAL_ERROR "no files in ${library_dir}")
endif()
set(parts "")
set(friends 0)
foreach(file IN LISTS files)
  # The part's name is its path in the library without the extension.
  string(REGEX REPLACE "\\.(h|cpp)$" "" part "${file}")
  list(APPEND parts "${part}")
  get_filename_component(file_dir "${library_dir}/${file}" DIRECTORY)
  file(STRINGS "${library_dir}/${file}" lines)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+\\.h)[>\"]")
      set(included "${CMAKE_MATCH_2}")
      set(bases "${ROOT}")
      if(CMAKE_MATCH_1 STREQUAL "\"")
        list(PREPEND bases "${file_dir}")
      endif()
      foreach(base IN LISTS bases)
        get_filename_component(target "${included}" ABSOLUTE BASE_DIR "${base}")
        if(NOT EXISTS "${target}")
          continue()
        endif()
        file(RELATIVE_PATH relative "${library_dir}" "${target}")
        if(NOT relative MATCHES "^\\.\\./")
          string(REGEX REPLACE "\\.h$" "" used "${relative}")
          if(NOT used STREQUAL part)
            list(APPEND uses_${part} "${used}")
          endif()
        endif()
        break()
      endforeach()
    elseif(line MATCHES "^[ \t]*friend[ \t]")
      message("${LIBRARY}/${file}: ${line}")
      math(EXPR friends "${friends} + 1")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES parts)

# Takes away, again and again, every part that uses none of those left;
# what cannot be taken away lies on a circle or leads into one.
set(left ${parts})
while(TRUE)
  set(taken "")
  foreach(part IN LISTS left)
    set(free TRUE)
    foreach(used IN LISTS uses_${part})
      if(used IN_LIST left)
        set(free FALSE)
      endif()
    endforeach()
    if(free)
      list(APPEND taken "${part}")
    endif()
  endforeach()
  if(NOT taken)
    break()
  endif()
  list(REMOVE_ITEM left ${taken})
endwhile()

if(left)
  foreach(part IN LISTS left)
    set(into "")
    foreach(used IN LISTS uses_${part})
      if(used IN_LIST left)
        list(APPEND into "${used}")
      endif()
    endforeach()
    list(REMOVE_DUPLICATES into)
    list(JOIN into ", " into)
    message("${part} uses ${into}")
  endforeach()
  message(FATAL_ERROR "the parts of ${LIBRARY}/ above include each other in a circle")
endif()
if(friends GREATER 0)
  message(FATAL_ERROR "${friends} friend declaration(s) in ${LIBRARY}/")
endif()
list(LENGTH parts count)
message(STATUS "${count} parts of ${LIBRARY}/ stand in layers, without friends")
