# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs a validator on one file; any message fails, for both validators
# report warnings and hints with a status of 0.
list(GET TOOL 0 program)
if(NOT program OR program MATCHES "-NOTFOUND$")
  message(FATAL_ERROR "the validator is missing (scripts/install-deps --test)")
endif()
execute_process(COMMAND ${TOOL} ${FILE} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(NOT status EQUAL 0 OR (output MATCHES "[A-Za-z]" AND NOT output MATCHES "^[^\n]*Validation was successful"))
  message(FATAL_ERROR "${FILE} does not validate")
endif()
