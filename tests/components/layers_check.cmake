# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later

# cmake -DROOT=<source tree> -DLIBRARY=<folder> [-DTOP=<part>,<part>...] -P layers_check.cmake
#
# Fails when the parts of the library use each other in a circle, when a
# part uses one of the TOP parts, which only stand on the others, or when
# one of its classes lets another in with a friend declaration.
#
# A part is a header and its source files: Forms.h and Forms.cpp, and a
# source file with no header of its own belongs to the part whose name it
# starts with (DesktopLinux.cpp to Desktop). Part A uses part B when a file
# of A includes B's header, or declares ahead a class that B's header
# defines ("class TForm;"): a declaration names the class as surely as an
# include does, it only hides the use from the include lines. With no
# circle every part can be read and tested with only the parts under it.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT OR NOT LIBRARY)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -DLIBRARY=<folder> [-DTOP=<part>,...] -P layers_check.cmake")
endif()
string(REPLACE "," ";" top "${TOP}")

get_filename_component(ROOT "${ROOT}" ABSOLUTE)
file(GLOB files RELATIVE "${ROOT}/${LIBRARY}" "${ROOT}/${LIBRARY}/*.h" "${ROOT}/${LIBRARY}/*.cpp")
if(NOT files)
  message(FATAL_ERROR "no files in ${ROOT}/${LIBRARY}")
endif()

# The parts, one a header, and which part defines each class: the header
# that holds "class Name {" or "class Name : ...", at any indentation. A
# class defined in a source file is that file's own; nobody else can name it.
set(parts "")
foreach(file IN LISTS files)
  if(NOT file MATCHES "\\.h$")
    continue()
  endif()
  get_filename_component(part "${file}" NAME_WE)
  list(APPEND parts "${part}")
  file(STRINGS "${ROOT}/${LIBRARY}/${file}" lines
       REGEX "^[ \t]*(class|struct)[ \t]+[A-Za-z0-9_]+([ \t]+final)?[ \t]*(:[^:]|{|$)")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*(class|struct)[ \t]+([A-Za-z0-9_]+).*" "\\2" name "${line}")
    if(NOT DEFINED defined_in_${name})
      set(defined_in_${name} "${part}")
    endif()
  endforeach()
endforeach()

set(friends 0)
foreach(file IN LISTS files)
  get_filename_component(part "${file}" NAME_WE)
  if(NOT part IN_LIST parts)
    # The longest part's name that the file's starts with; none: a part of
    # its own.
    set(longest "")
    foreach(candidate IN LISTS parts)
      string(LENGTH "${candidate}" length)
      string(SUBSTRING "${part}" 0 ${length} start)
      string(LENGTH "${longest}" longest_length)
      if(start STREQUAL candidate AND length GREATER longest_length)
        set(longest "${candidate}")
      endif()
    endforeach()
    if(longest)
      set(part "${longest}")
    else()
      list(APPEND parts "${part}")
    endif()
  endif()
  file(STRINGS "${ROOT}/${LIBRARY}/${file}" lines)
  foreach(line IN LISTS lines)
    set(used "")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]${LIBRARY}/([A-Za-z0-9_]+)\\.h[>\"]")
      set(used "${CMAKE_MATCH_1}")
      set(how "includes ${LIBRARY}/${used}.h")
    elseif(line MATCHES "^[ \t]*friend[ \t]")
      message("${LIBRARY}/${file}: ${line}")
      math(EXPR friends "${friends} + 1")
    elseif(line MATCHES "^[ \t]*(class|struct)[ \t]+([A-Za-z0-9_]+)[ \t]*;")
      set(used "${defined_in_${CMAKE_MATCH_2}}")
      string(STRIP "${line}" declaration)
      set(how "declares \"${declaration}\"")
    endif()
    if(used AND NOT used STREQUAL part)
      list(APPEND uses_${part} "${used}")
      # What a report says of the use: the include, where there is one.
      if(NOT DEFINED how_${part}_${used} OR how MATCHES "^includes")
        set(how_${part}_${used} "${LIBRARY}/${file} ${how}")
      endif()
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

set(failures "")
if(left)
  foreach(part IN LISTS left)
    set(into ${uses_${part}})
    list(REMOVE_DUPLICATES into)
    foreach(used IN LISTS into)
      if(used IN_LIST left)
        message("${part} uses ${used}: ${how_${part}_${used}}")
      endif()
    endforeach()
  endforeach()
  list(APPEND failures "the parts of ${LIBRARY}/ above use each other in a circle")
endif()

set(onto_top 0)
foreach(part IN LISTS parts)
  if(part IN_LIST top)
    continue()
  endif()
  set(into ${uses_${part}})
  list(REMOVE_DUPLICATES into)
  foreach(used IN LISTS into)
    if(used IN_LIST top)
      message("${part} uses ${used}, which stands on top: ${how_${part}_${used}}")
      math(EXPR onto_top "${onto_top} + 1")
    endif()
  endforeach()
endforeach()
if(onto_top GREATER 0)
  list(APPEND failures "${onto_top} use(s) of the top of ${LIBRARY}/ (${TOP}) from below")
endif()
if(friends GREATER 0)
  list(APPEND failures "${friends} friend declaration(s) in ${LIBRARY}/")
endif()
if(failures)
  list(JOIN failures "; " failures)
  message(FATAL_ERROR "${failures}")
endif()
list(LENGTH parts count)
set(under "")
if(top)
  set(under " under ${TOP}")
endif()
message(STATUS "${count} parts of ${LIBRARY}/ stand in layers${under}, without friends")
