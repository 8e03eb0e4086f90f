# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later

# cmake -DCHECK=<layers_check.cmake> -DSCRATCH=<empty folder> -P layers_check_folders_test.cmake
#
# The layers check on small trees: one whose parts stand in layers across a
# folder of the library, and some that each close a circle or let a friend
# in, in a way the check must see (a folder's part, an include named next to
# the including file, a source file that has no header).

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${SCRATCH}")

# Writes the layered tree into `tree`: Top uses inner/Middle, which uses
# inner/Low by the name next to it; inner/Alone.cpp has no header.
function(write_layered tree)
  file(WRITE "${tree}/components/Top.h" "#pragma once\n#include \"components/inner/Middle.h\"\n")
  file(WRITE "${tree}/components/Top.cpp" "#include \"components/Top.h\"\n#include <vector>\n")
  file(WRITE "${tree}/components/inner/Middle.h" "#pragma once\n#include \"Low.h\"\n")
  file(WRITE "${tree}/components/inner/Middle.cpp" "#include \"components/inner/Middle.h\"\n")
  file(WRITE "${tree}/components/inner/Low.h" "#pragma once\n#include \"generated-elsewhere.h\"\n")
  file(WRITE "${tree}/components/inner/Alone.cpp"
       "#include \"components/Top.h\"\n#include \"components/inner/Low.h\"\n")
endfunction()

function(expect_check tree outcome)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -DLIBRARY=components -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(outcome STREQUAL "passes" AND NOT result EQUAL 0)
    message(FATAL_ERROR "the check failed ${tree}, whose parts stand in layers:\n${out}")
  endif()
  if(outcome STREQUAL "fails")
    if(result EQUAL 0)
      message(FATAL_ERROR "the check passed ${tree}:\n${out}")
    endif()
    foreach(expected IN LISTS ARGN)
      string(FIND "${out}" "${expected}" at)
      if(at EQUAL -1)
        message(FATAL_ERROR "the check on ${tree} did not report: ${expected}\nit said:\n${out}")
      endif()
    endforeach()
  endif()
endfunction()

write_layered("${SCRATCH}/layered")
expect_check("${SCRATCH}/layered" passes)

# The lowest part of the folder reaches back up to the top, by the path from
# the top of the tree.
write_layered("${SCRATCH}/from-the-top")
file(APPEND "${SCRATCH}/from-the-top/components/inner/Low.h" "#include \"components/Top.h\"\n")
expect_check("${SCRATCH}/from-the-top" fails
             "inner/Low uses Top" "Top uses inner/Middle" "inner/Middle uses inner/Low")

# The same circle closed by a source file and a path next to it.
write_layered("${SCRATCH}/next-to-it")
file(WRITE "${SCRATCH}/next-to-it/components/inner/Low.cpp" "#include \"../Top.h\"\n")
expect_check("${SCRATCH}/next-to-it" fails "inner/Low uses Top" "in a circle")

# Two parts of the folder that use each other.
write_layered("${SCRATCH}/pair")
file(APPEND "${SCRATCH}/pair/components/inner/Low.h" "#include \"Middle.h\"\n")
expect_check("${SCRATCH}/pair" fails "inner/Low uses inner/Middle" "inner/Middle uses inner/Low")

# A friend inside the folder.
write_layered("${SCRATCH}/friend")
file(APPEND "${SCRATCH}/friend/components/inner/Middle.h" "class A {\n  friend class B;\n};\n")
expect_check("${SCRATCH}/friend" fails "components/inner/Middle.h:   friend class B;"
             "1 friend declaration(s)")
