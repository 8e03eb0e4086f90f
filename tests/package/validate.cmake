# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs a validator on one file; any message fails, for both validators
# report warnings and hints with a status of 0. ALLOW, when given, is a
# regular expression for whole lines of the output that are no fault.
list(GET TOOL 0 program)
if(NOT program OR program MATCHES "-NOTFOUND$")
  message(FATAL_ERROR "the validator is missing (scripts/install-deps --test)")
endif()
execute_process(COMMAND ${TOOL} ${FILE} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
set(judged "${output}")
if(DEFINED ALLOW)
  string(REGEX REPLACE "(^|\n)${ALLOW}\n" "\\1" judged "${judged}")
  string(REGEX REPLACE "^\n+" "" judged "${judged}")
endif()
if(NOT status EQUAL 0 OR (judged MATCHES "[A-Za-z]" AND NOT judged MATCHES "^[^\n]*Validation was successful"))
  message(FATAL_ERROR "${FILE} does not validate")
endif()
