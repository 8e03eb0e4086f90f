# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later

# cmake -DCHECK=<includes_check.cmake> -DSCRATCH=<empty folder> -P includes_check_test.cmake
#
# The include check on two small trees: one whose library reaches into the
# program in every way an include can, one that stays inside.

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${SCRATCH}")
set(leaky "${SCRATCH}/leaky")
set(clean "${SCRATCH}/clean")
foreach(tree "${leaky}" "${clean}")
  file(WRITE "${tree}/components/Clean.h" "#pragma once\n#include <vector>\n")
  file(WRITE "${tree}/components/Clean.cpp"
       "#include \"components/Clean.h\"\n#include \"Clean.h\"\n#include <QWidget>\n")
  file(WRITE "${tree}/window/Unit1.h" "#pragma once\n")
  file(WRITE "${tree}/drill/Drill.h" "#pragma once\n")
  file(WRITE "${tree}/assets/assets.h" "#pragma once\n")
endforeach()
file(WRITE "${leaky}/components/FromTheTop.cpp" "#include <vector>\n#include \"window/Unit1.h\"\n")
file(WRITE "${leaky}/components/inner/Relative.h" "#pragma once\n#  include \"../../drill/Drill.h\"\n")
file(WRITE "${leaky}/components/Angled.h" "#include <assets/assets.h>\n")
file(WRITE "${leaky}/components/NotYetThere.cpp" "#include \"window/Later.h\"\n")

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${leaky} -DLIBRARY=components -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a library that includes the program:\n${out}")
endif()
foreach(expected
    "components/FromTheTop.cpp includes \"window/Unit1.h\""
    "components/inner/Relative.h includes \"../../drill/Drill.h\""
    "components/Angled.h includes \"assets/assets.h\""
    "components/NotYetThere.cpp includes \"window/Later.h\""
    "4 include(s)")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not report: ${expected}\nit said:\n${out}")
  endif()
endforeach()
string(FIND "${out}" "Clean" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "the check blamed an include that stays in the library:\n${out}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${clean} -DLIBRARY=components -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the check failed a library that stays inside:\n${out}")
endif()
