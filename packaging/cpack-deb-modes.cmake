# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Run by cpack once it has made the packages: CPack writes the three
# members of a .deb (debian-binary, control.tar.gz, data.tar.gz) with the
# modes its own files got from the umask of whoever builds, 664 under the
# Fedora family's 0002, where dpkg-deb writes 644 always. This sets the
# mode field of each member's header (bytes 40-47 of its 60, in octal
# ASCII) to 100644, so that the .deb is the same whatever the umask.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE "${package}" size)
  set(offset 8)  # past "!<arch>\n"
  while(offset LESS size)
    file(READ "${package}" header OFFSET ${offset} LIMIT 60)
    string(SUBSTRING "${header}" 40 8 mode)
    string(SUBSTRING "${header}" 48 10 member_size)
    string(STRIP "${member_size}" member_size)
    if(NOT member_size MATCHES "^[0-9]+$")
      message(FATAL_ERROR "cpack-deb-modes.cmake: ${package} has no ar header at byte ${offset}")
    endif()
    if(NOT mode STREQUAL "100644  ")
      math(EXPR at "${offset} + 40")
      execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "100644  "
        COMMAND dd "of=${package}" bs=1 seek=${at} conv=notrunc status=none
        RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR "cpack-deb-modes.cmake: cannot set a member's mode in ${package}")
      endif()
    endif()
    # Each member's data is padded to an even length.
    math(EXPR offset "${offset} + 60 + ${member_size} + ${member_size} % 2")
  endwhile()
endforeach()
