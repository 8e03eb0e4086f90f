# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# kramelit_homepage_error(<address> <variable>) sets <variable> to the reason
# why <address> cannot be the web page the internet key opens, or to "".
#
# Only a plain http or https address of a site's root is taken, so the build
# cannot be made to hand the desktop a file path, a script or another scheme.
# The host keeps to the limits of DNS (labels of 1 to 63 letters, digits and
# inner hyphens, 253 characters in all): within them QUrl, which opens the
# address, takes it in strict mode and finds the host.
#
# Run as a script, it checks one address and fails with the reason:
#   cmake -DADDRESS=https://example.org/ -P cmake/KramelitHomepage.cmake
# A script gets the policies of the project's own CMake version, so that the
# empty label of "a..b" counts there as it does in the build.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

function(kramelit_homepage_error address out)
  set(error "")
  if(NOT address MATCHES "^https?://([A-Za-z0-9.-]+)/$")
    set(error "not http:// or https://, a host name and the path /")
  else()
    set(host "${CMAKE_MATCH_1}")
    string(LENGTH "${host}" host_length)
    string(REPLACE "." ";" labels "${host}.")
    list(POP_BACK labels)  # the empty label after the final dot
    if(host_length GREATER 253)
      set(error "the host name is longer than 253 characters")
    endif()
    foreach(label IN LISTS labels)
      string(LENGTH "${label}" label_length)
      if(label_length GREATER 63)
        set(error "the host name has a label longer than 63 characters")
      elseif(NOT label MATCHES "^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?$")
        set(error "the host name has an empty label or one that starts or ends with a hyphen")
      endif()
    endforeach()
  endif()
  set(${out} "${error}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  kramelit_homepage_error("${ADDRESS}" error)
  if(NOT error STREQUAL "")
    message(FATAL_ERROR "'${ADDRESS}': ${error}")
  endif()
endif()
