# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later

# cmake -DROOT=<source tree> -DLIBRARY=<folder> -P layers_check.cmake
#
# Fails when the parts of the library include each other in a circle, or
# when one of its classes lets another in with a friend declaration. A part
# is a header and its source file (Forms.h and Forms.cpp); part A uses part
# B when either file of A includes B's header. With no circle every part can
# be read and tested with only the parts under it.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT OR NOT LIBRARY)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -DLIBRARY=<folder> -P layers_check.cmake")
endif()

get_filename_component(ROOT "${ROOT}" ABSOLUTE)
file(GLOB files RELATIVE "${ROOT}/${LIBRARY}" "${ROOT}/${LIBRARY}/*.h" "${ROOT}/${LIBRARY}/*.cpp")
if(NOT files)
  message(FATAL_ERROR "no files in ${ROOT}/${LIBRARY}")
endif()
set(parts "")
set(friends 0)
foreach(file IN LISTS files)
  get_filename_component(part "${file}" NAME_WE)
  list(APPEND parts "${part}")
  file(STRINGS "${ROOT}/${LIBRARY}/${file}" lines)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]${LIBRARY}/([A-Za-z0-9_]+)\\.h[>\"]")
      if(NOT CMAKE_MATCH_1 STREQUAL part)
        list(APPEND uses_${part} "${CMAKE_MATCH_1}")
      endif()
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
