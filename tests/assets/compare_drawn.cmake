# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Every committed asset must be byte for byte what the program draws now;
# after a change to the drawing, `make assets` brings them up to date.
string(REPLACE "," ";" files "${FILES}")
set(stale "")
foreach(file IN LISTS files)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${FRESH}/${file}" "${COMMITTED}/${file}"
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    list(APPEND stale ${file})
  endif()
endforeach()
if(stale)
  message(FATAL_ERROR "assets differ from a fresh drawing (run `make assets`): ${stale}")
endif()
