# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Run by cpack once the files are installed into its staging folder and
# before they are packed: dates every one of them by SOURCE_DATE_EPOCH. The
# .deb dates its entries so by itself; rpmbuild keeps a file's own date
# when it is older than that, and the pictures installed straight from the
# sources have the date of the clone, which no two clones share.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} OR NOT IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}")
  message(FATAL_ERROR "cpack-dates.cmake: no SOURCE_DATE_EPOCH or no staging folder '${CPACK_TEMPORARY_DIRECTORY}'")
endif()
execute_process(COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack-dates.cmake: cannot date the files in ${CPACK_TEMPORARY_DIRECTORY}")
endif()
