# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later

# cmake -DROOT=<source tree> -DLIBRARY=<folder> [-DTOP=<part>,<part>...] -P layers_check.cmake
#
# Fails when the parts of the library use each other in a circle, when a
# part uses one of the TOP parts, which only stand on the others, or when
# one of its classes lets another in with a friend declaration.
#
# A part is a header and its source files, named by its path in the library
# without the extension: Forms.h and Forms.cpp, or in a folder of the
# library linux/Session.h and linux/Session.cpp. A source file with no
# header of its own belongs to the part of its folder whose name it starts
# with (FormsPlacement.cpp to Forms), or else is a part of its own. Part A
# uses part B when a file of A includes B's header, named from the top of
# the tree or next to the including file, as the compiler finds it, or
# declares ahead a class that B's header defines ("class TForm;"): a
# declaration names the class as surely as an include does, it only hides
# the use from the include lines. With no circle every part can be read and
# tested with only the parts under it. Every folder of the library is looked
# through afresh on each run, so a new one is covered without a list to keep.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT OR NOT LIBRARY)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -DLIBRARY=<folder> [-DTOP=<part>,...] -P layers_check.cmake")
endif()
string(REPLACE "," ";" top "${TOP}")

get_filename_component(ROOT "${ROOT}" ABSOLUTE)
set(library_dir "${ROOT}/${LIBRARY}")
file(GLOB_RECURSE files RELATIVE "${library_dir}" "${library_dir}/*.h" "${library_dir}/*.cpp")
list(SORT files)
if(NOT files)
  message(FATAL_ERROR "no files in ${library_dir}")
endif()

# The parts, one a header, and which part defines each class: the header
# that holds "class Name {" or "class Name : ...", at any indentation. A
# class defined in a source file is that file's own; nobody else can name it.
set(parts "")
foreach(file IN LISTS files)
  if(NOT file MATCHES "\\.h$")
    continue()
  endif()
  string(REGEX REPLACE "\\.h$" "" part "${file}")
  list(APPEND parts "${part}")
  file(STRINGS "${library_dir}/${file}" lines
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
  string(REGEX REPLACE "\\.(h|cpp)$" "" part "${file}")
  if(NOT part IN_LIST parts)
    # The longest part's name that the file's starts with, in its folder;
    # none: a part of its own.
    set(longest "")
    string(LENGTH "${part}" part_length)
    foreach(candidate IN LISTS parts)
      string(LENGTH "${candidate}" length)
      if(length GREATER part_length)
        continue()
      endif()
      string(SUBSTRING "${part}" 0 ${length} start)
      string(SUBSTRING "${part}" ${length} -1 rest)
      string(LENGTH "${longest}" longest_length)
      if(start STREQUAL candidate AND NOT rest MATCHES "/" AND length GREATER longest_length)
        set(longest "${candidate}")
      endif()
    endforeach()
    if(longest)
      set(part "${longest}")
    else()
      list(APPEND parts "${part}")
    endif()
  endif()
  get_filename_component(file_dir "${library_dir}/${file}" DIRECTORY)
  file(STRINGS "${library_dir}/${file}" lines)
  foreach(line IN LISTS lines)
    set(used "")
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
          set(how "includes ${included}")
        endif()
        break()
      endforeach()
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
      string(MAKE_C_IDENTIFIER "${part}_${used}" pair)
      if(NOT DEFINED how_${pair} OR how MATCHES "^includes")
        set(how_${pair} "${LIBRARY}/${file} ${how}")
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
        string(MAKE_C_IDENTIFIER "${part}_${used}" pair)
        message("${part} uses ${used}: ${how_${pair}}")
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
      string(MAKE_C_IDENTIFIER "${part}_${used}" pair)
      message("${part} uses ${used}, which stands on top: ${how_${pair}}")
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
