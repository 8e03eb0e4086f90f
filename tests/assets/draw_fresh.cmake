# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Draws every picture into an empty folder, so no file left from an earlier
# run can stand in for one the program failed to draw.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${ARTWORK}" "${OUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "kramelit-artwork failed (${result})")
endif()
