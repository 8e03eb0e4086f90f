# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later

# cmake -DCHECK=<layers_check.cmake> -DSCRATCH=<empty folder> -P layers_check_test.cmake
#
# The layers check on small trees: one whose parts stand in layers, though
# they declare classes ahead, and one for each way of using each other
# round a circle, of reaching up to the top, or of letting a class in.

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${SCRATCH}")

# Writes one file of a tree's library.
function(put tree name content)
  file(WRITE "${SCRATCH}/${tree}/components/${name}" "${content}")
endfunction()

# A tree of the parts every tree holds (base) and then the files given,
# name and content, in place of those or beside them.
function(tree name)
  base(${name})
  set(i 1)
  while(i LESS ARGC)
    math(EXPR j "${i} + 1")
    put(${name} "${ARGV${i}}" "${ARGV${j}}")
    math(EXPR i "${i} + 2")
  endwhile()
endfunction()

# Runs the check on the tree, with the parts in top on top; expected: PASS
# or FAIL, then what its output must say.
function(expect tree expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${SCRATCH}/${tree} -DLIBRARY=components
                          -DTOP=${top} -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expected STREQUAL "PASS" AND NOT result EQUAL 0)
    message(FATAL_ERROR "the check failed the tree ${tree}, which stands in layers:\n${out}")
  elseif(expected STREQUAL "FAIL" AND result EQUAL 0)
    message(FATAL_ERROR "the check passed the tree ${tree}:\n${out}")
  endif()
  foreach(said IN LISTS ARGN)
    string(FIND "${out}" "${said}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "on the tree ${tree} the check did not say: ${said}\nit said:\n${out}")
    endif()
  endforeach()
endfunction()

# The parts that every tree holds: a control under the form, which holds
# it; the form keeps a class of its own, defined in its source file, and
# is placed by a file of its own.
function(base tree)
  put(${tree} Controls.h "#pragma once\nclass QWidget;\nclass TControl {\n public:\n  QWidget* widget;\n};\n")
  put(${tree} Controls.cpp "#include \"components/Controls.h\"\n")
  put(${tree} Forms.h "#pragma once\n#include \"components/Controls.h\"\nclass TControl;\nclass TForm\n    : public TControl {\n  class Keeper;\n};\n")
  put(${tree} Forms.cpp "#include \"components/Forms.h\"\nclass TForm::Keeper : public TControl {};\n")
  put(${tree} FormsPlacement.cpp "#include \"components/Forms.h\"\n")
endfunction()

set(top Forms)
tree(layered)
expect(layered PASS "2 parts of components/ stand in layers under Forms")

# A control names the form, which it should not know, without an include.
tree(declared Buttons.h "#pragma once\n#include \"components/Controls.h\"\n  class TForm;\nclass TButton : TControl {};\n")
expect(declared FAIL
  "Buttons uses Forms, which stands on top: components/Buttons.h declares \"class TForm;\""
  "1 use(s) of the top")

# A file of no part's name that includes the form.
tree(included_top Placement.cpp "#include \"components/Forms.h\"\n")
expect(included_top FAIL
  "Placement uses Forms, which stands on top: components/Placement.cpp includes components/Forms.h")

# Nothing on top: a circle made by a declaration, of a struct defined final,
# in a source file.
set(top "")
tree(declared_circle
  Graphics.h "#pragma once\n#include \"components/Controls.h\"\nstruct TFont final {\n};\n"
  Controls.cpp "#include \"components/Controls.h\"\nnamespace {\n  struct TFont;\n}\n")
expect(declared_circle FAIL
  "Controls uses Graphics: components/Controls.cpp declares \"struct TFont;\""
  "Graphics uses Controls: components/Graphics.h includes components/Controls.h"
  "use each other in a circle")

# An include each way round.
tree(included_circle Controls.cpp "#include \"components/Controls.h\"\n#include \"components/Forms.h\"\n")
expect(included_circle FAIL
  "Controls uses Forms: components/Controls.cpp includes components/Forms.h"
  "use each other in a circle")

tree(friendly Buttons.h "#pragma once\nclass TButton {\n  friend class TForm;\n};\n")
expect(friendly FAIL "components/Buttons.h:   friend class TForm;" "1 friend declaration(s)")
